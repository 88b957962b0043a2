// The C library's answer whether it has a locale of a name: the start lets the toolkit set a
// language's locale only when this says yes, and skips the toolkit's long search otherwise.
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/InstalledLocales.h"

namespace
{
TEST(InstalledLocalesTest, AsksTheCLibrary)
{
    const struct
    {
        const char* name;
        bool installed;
    } cases[] = {
        // The C library builds these in; Debian also ships C.UTF-8 with it.
        {"C", true},
        {"POSIX", true},
        {"C.UTF-8", true},
        {"C.utf8", true},
        // No system has a language "qx"; the empty name would be the environment's locale.
        {"qx_QX.UTF-8", false},
        {"qx_QX", false},
        {"qx", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.installed, IsLocaleInstalled(c.name)) << '"' << c.name << '"';
}
}
