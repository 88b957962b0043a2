#include "support/CurrentFolder.h"

#include <system_error>

CurrentFolder::CurrentFolder(const std::string& folder) : m_old(std::filesystem::current_path())
{
    std::filesystem::current_path(folder);
}

CurrentFolder::~CurrentFolder()
{
    std::error_code ignored;
    std::filesystem::current_path(m_old, ignored);
}
