#include "support/ShellCommand.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include <sys/wait.h>

namespace
{
// "es_ES.UTF-8" is compiled from the source "es_ES" in the character set "UTF-8".
std::string LocaleDefinitionArguments(const std::string& locale)
{
    const size_t dot = locale.find('.');
    return "-i " + locale.substr(0, dot) + " -f " +
           (dot == std::string::npos ? std::string("UTF-8") : locale.substr(dot + 1));
}
}

int RunCommand(const std::string& command, std::string& output)
{
    output.clear();
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool CompileLocaleFolder(const std::string& folder, const std::string& locale,
                         std::string& output)
{
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return RunCommand("localedef --no-archive " + LocaleDefinitionArguments(locale) + " '" +
                          folder + "/" + locale + "'",
                      output) == 0;
}

bool CompileLocaleIntoArchive(const std::string& prefix, const std::string& locale,
                              std::string& output)
{
    std::error_code ignored;
    std::filesystem::create_directories(prefix + "/usr/lib/locale", ignored);
    return RunCommand("localedef --prefix='" + prefix + "' " + LocaleDefinitionArguments(locale) +
                          " " + locale,
                      output) == 0;
}
