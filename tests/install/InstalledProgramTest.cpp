// The installed program, started the way a user starts it: through the bin/telvio link of an
// install into a temporary DESTDIR (the install_tree fixture), on the test's X display. It is
// checked the way the start-up, help and Spanish start tests check the program in the build
// folder: the window opens, the help book is the one beside the executable (or the language
// pack's own) and loads, a stored Spanish finds the pack, and F1 opens the book in the viewer.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/language.h>

#include "support/ChildProgram.h"

namespace fs = std::filesystem;

namespace
{
using namespace std::chrono_literals;

fs::path InstallRoot()
{
    const char* root = std::getenv("TELVIO_INSTALL_ROOT");
    return root ? fs::path(root) : fs::path();
}

struct StartCase
{
    const char* name;
    long storedLanguage; // -1: none stored
    const char* language;
    const char* catalog;
    const char* menu;
    const char* book; // under the program folder
    const char* viewerTitle;
    const char* pages; // the book's pages as plain HTML, under /usr/share/doc/telvio/html
};

void PrintTo(const StartCase& c, std::ostream* os)
{
    *os << c.name;
}

class InstalledProgramStart : public testing::TestWithParam<StartCase>
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(InstallRoot().empty()) << "TELVIO_INSTALL_ROOT is not set; run through CTest";
        ASSERT_TRUE(XdotoolReachesTheDisplay());

        char pattern[] = "/tmp/telvio-installed-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_home = pattern;
        fs::create_directories(m_home / ".config/Melvank");
        fs::create_directories(m_home / "aircue");
        std::ofstream(m_home / ".config/Melvank/Aircue.conf")
            << "WorkingDir=" << (m_home / "aircue").string() << "\n";
    }

    void TearDown() override
    {
        m_program.Stop();
        if (!m_home.empty())
            fs::remove_all(m_home);
    }

    fs::path m_home;
    ChildProgram m_program;
};
}

TEST_P(InstalledProgramStart, FindsItsHelpBookAndLanguagePackBesideTheExecutable)
{
    const StartCase& c = GetParam();
    const fs::path link = InstallRoot() / "usr/bin/telvio";
    ASSERT_TRUE(fs::is_symlink(link)) << link << " is not a symbolic link";
    EXPECT_EQ(fs::read_symlink(link), "../lib/telvio/telvio");
    const fs::path programDir = fs::canonical(InstallRoot() / "usr/lib/telvio");

    if (c.storedLanguage >= 0)
        std::ofstream(m_home / ".config/Telvio.conf") << "lang=" << c.storedLanguage << "\n";
    ASSERT_TRUE(m_program.Start({link.string(), "--report-startup"},
                                EnvironmentWith({"HOME=" + m_home.string(),
                                                 "XDG_CONFIG_HOME=" + (m_home / ".config").string(),
                                                 "XDG_CONFIG_DIRS=" + (m_home / "xdg").string()})))
        << "cannot start " << link;

    std::vector<std::string> report(4);
    for (std::string& line : report)
        ASSERT_TRUE(m_program.ReadLine(line, 30s)) << "the program printed no full report";
    EXPECT_EQ(report[0], std::string("language: ") + c.language);
    EXPECT_EQ(report[1], std::string("messages catalog: ") + c.catalog);
    EXPECT_EQ(report[2], std::string("language menu: ") + c.menu);
    EXPECT_EQ(report[3], "help book: " + (programDir / c.book).string() + " (loaded)");

    // The window is on the screen, and F1 opens the help viewer at the book's contents page,
    // whose title the viewer shows. (xdotool matches any one condition unless given --all.)
    const std::vector<std::string> ofProgram{"search", "--all", "--onlyvisible", "--pid",
                                             std::to_string(m_program.Pid()), "--name"};
    auto windowTitled = [&](const std::string& title, std::vector<std::string> then = {}) {
        std::vector<std::string> args = ofProgram;
        args.push_back("^" + title + "$");
        args.insert(args.end(), then.begin(), then.end());
        return args;
    };
    ASSERT_TRUE(XdotoolSucceeds(windowTitled("Telvio"), 15s))
        << "no window titled \"Telvio\" appeared";
    ASSERT_TRUE(XdotoolSucceeds(windowTitled("Telvio", {"windowfocus", "--sync", "key", "F1"}), 5s));
    EXPECT_TRUE(XdotoolSucceeds(windowTitled(c.viewerTitle), 15s))
        << "no help viewer titled \"" << c.viewerTitle << "\" appeared";
}

// With "helpviewer=browser", F1 gives the browser the book's start page, reached from beside
// the book through the installed links into /usr/share/doc.
TEST_P(InstalledProgramStart, F1GivesTheBrowserTheInstalledPage)
{
    const StartCase& c = GetParam();
    const fs::path link = InstallRoot() / "usr/bin/telvio";
    const fs::path programDir = fs::canonical(InstallRoot() / "usr/lib/telvio");
    const fs::path record = m_home / "browser-opened";
    const fs::path recorder = m_home / "record-browser";
    std::ofstream(recorder) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << record.string() << "'\n";
    fs::permissions(recorder, fs::perms::owner_all);
    {
        std::ofstream settings(m_home / ".config/Telvio.conf");
        settings << "helpviewer=browser\n";
        if (c.storedLanguage >= 0)
            settings << "lang=" << c.storedLanguage << "\n";
    }
    ASSERT_TRUE(m_program.Start({link.string()},
                                EnvironmentWith({"HOME=" + m_home.string(),
                                                 "XDG_CONFIG_HOME=" + (m_home / ".config").string(),
                                                 "XDG_CONFIG_DIRS=" + (m_home / "xdg").string(),
                                                 "BROWSER=" + recorder.string()})));

    const std::vector<std::string> window{"search", "--all", "--onlyvisible", "--pid",
                                          std::to_string(m_program.Pid()), "--name", "^Telvio$"};
    ASSERT_TRUE(XdotoolSucceeds(window, 15s)) << "no window titled \"Telvio\" appeared";
    std::vector<std::string> pressF1 = window;
    pressF1.insert(pressF1.end(), {"windowfocus", "--sync", "key", "F1"});
    ASSERT_TRUE(XdotoolSucceeds(pressF1, 5s));

    // The script writes the URL with its line end in one go.
    std::string url;
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (url.empty() || url.back() != '\n')
    {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no browser was started";
        std::this_thread::sleep_for(50ms);
        std::ifstream in(record);
        url.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    url.pop_back();
    const fs::path bookDir = (programDir / c.book).parent_path();
    EXPECT_EQ(url, "file://" + (bookDir / "html/contents.html").string());
    const fs::path installed =
        InstallRoot() / "usr/share/doc/telvio/html" / c.pages / "contents.html";
    ASSERT_TRUE(fs::is_regular_file(installed)) << installed;
    EXPECT_EQ(fs::canonical(bookDir / "html/contents.html"), fs::canonical(installed));
}

INSTANTIATE_TEST_SUITE_P(
    StoredLanguages, InstalledProgramStart,
    testing::Values(
        StartCase{"English", -1, "en", "not loaded", "Spanish, English (checked)", "Telvio.htb",
                  "Help: Telvio Help", ""},
        StartCase{"Spanish", long{wxLANGUAGE_SPANISH}, "es", "loaded",
                  "Spanish (checked), English", "Lang/es/Telvio.htb", "Ayuda: Ayuda de Telvio",
                  "es"}),
    [](const testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// The installed simulator runs (stripped, from bin/) and announces its port.
TEST(InstalledSimulator, AnnouncesItsPortAndEndsOnTerm)
{
    ASSERT_FALSE(InstallRoot().empty()) << "TELVIO_INSTALL_ROOT is not set; run through CTest";
    ChildProgram simulator;
    ASSERT_TRUE(simulator.Start({(InstallRoot() / "usr/bin/telvio-encoder-sim").string()},
                                EnvironmentWith({})));
    std::string line;
    ASSERT_TRUE(simulator.ReadLine(line, 10s));
    EXPECT_EQ(line.rfind("Encoder listening on /dev/pts/", 0), 0u) << line;
    kill(simulator.Pid(), SIGTERM);
    EXPECT_EQ(simulator.ExitStatus(10s), 0);
}
