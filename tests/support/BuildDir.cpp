#include "support/BuildDir.h"

#include <cstdlib>
#include <filesystem>

std::string TestBuildDir()
{
    if (const char* bin = std::getenv("TELVIO_TEST_BIN"))
        return bin;
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().string();
}
