// The commands the BROWSER variable names for a URL.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/BrowserCommand.h"

namespace
{
std::vector<std::vector<std::string>> Words(const std::vector<wxArrayString>& commands)
{
    std::vector<std::vector<std::string>> words;
    for (const wxArrayString& command : commands)
    {
        words.emplace_back();
        for (const wxString& word : command)
            words.back().push_back(word.utf8_string());
    }
    return words;
}
}

TEST(BrowserCommand, CommandsFromTheVariable)
{
    const std::string url = "file:///usr/share/doc/telvio/html/contents.html";
    using Commands = std::vector<std::vector<std::string>>;
    const struct
    {
        const char* variable;
        Commands expected;
    } cases[] = {
        {"", {}},
        {"::", {}},
        {"firefox", {{"firefox", url}}},
        {"/usr/bin/lynx -force_html", {{"/usr/bin/lynx", "-force_html", url}}},
        {"x-www-browser:lynx", {{"x-www-browser", url}, {"lynx", url}}},
        {"missing::lynx", {{"missing", url}, {"lynx", url}}},
        {"my-browser --open=%s --new", {{"my-browser", "--open=" + url, "--new"}}},
        {"'/opt/my browser/run' %s", {{"/opt/my browser/run", url}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Words(BrowserCommandsFor(c.variable, url)), c.expected) << c.variable;
}
