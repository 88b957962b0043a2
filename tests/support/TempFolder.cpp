#include "support/TempFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

TempFolder::TempFolder()
{
    char pattern[] = "/tmp/telvio-test-XXXXXX";
    if (mkdtemp(pattern))
        m_path = pattern;
}

TempFolder::~TempFolder()
{
    if (m_path.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}
