// The program from the build folder started as its own process on the test's X display, for
// what only a whole start shows: a language pack that would crash the toolkit's catalog parser,
// the language the system's environment chooses, the title the window system gives the box
// shown when the host program is missing, a second start, and F1 on a help book that would
// crash the toolkit's help viewer.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/language.h>

#include "support/BuildDir.h"
#include "support/CatalogBytes.h"
#include "support/ChildProgram.h"
#include "support/HelpBookZip.h"

namespace fs = std::filesystem;

namespace
{
using namespace std::chrono_literals;

class ProgramProcessTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(XdotoolReachesTheDisplay());
        m_program = fs::path(TestBuildDir()) / "telvio";
        ASSERT_TRUE(fs::exists(m_program)) << m_program << " is not built";

        char pattern[] = "/tmp/telvio-process-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_home = pattern;
        fs::create_directories(m_home / ".config");
        fs::create_directories(m_home / "xdg");
        // The one-instance lock lives here: a copy that another test run leaves elsewhere on
        // this machine must not count.
        fs::create_directories(m_home / "run");
        fs::permissions(m_home / "run", fs::perms::owner_all);
    }

    void TearDown() override
    {
        m_child.Stop();
        if (!m_home.empty())
            fs::remove_all(m_home);
    }

    void InstallHost()
    {
        fs::create_directories(m_home / ".config/Melvank");
        fs::create_directories(m_home / "aircue");
        std::ofstream(m_home / ".config/Melvank/Aircue.conf")
            << "WorkingDir=" << (m_home / "aircue").string() << "\n";
    }

    // Starts the program with a temporary HOME and, on top, these environment entries.
    bool Start(const fs::path& program, const std::vector<std::string>& args = {},
               const std::vector<std::string>& environment = {})
    {
        std::vector<std::string> command{program.string()};
        command.insert(command.end(), args.begin(), args.end());
        std::vector<std::string> changes{"HOME=" + m_home.string(),
                                         "XDG_CONFIG_HOME=" + (m_home / ".config").string(),
                                         "XDG_CONFIG_DIRS=" + (m_home / "xdg").string(),
                                         "XDG_RUNTIME_DIR=" + (m_home / "run").string()};
        // A desktop's character set, unless the test names its own: the toolkit then looks in
        // Lang/{lang}.UTF-8 first.
        const bool namesLang = std::any_of(environment.begin(), environment.end(),
                                           [](const std::string& e) { return e.rfind("LANG=", 0) == 0; });
        if (!namesLang)
            changes.push_back("LANG=C.UTF-8");
        changes.insert(changes.end(), environment.begin(), environment.end());
        return m_child.Start(command, EnvironmentWith(changes));
    }

    fs::path m_program;
    fs::path m_home;
    ChildProgram m_child;
};

// A pack the toolkit's catalog loader would crash on, placed beside a copy of the program with
// the build's own good catalogs: the program must refuse it and start untranslated.
struct HostilePack
{
    const char* name;
    const char* folder;  // under Lang/, where the hostile messages.mo goes
    std::string messages;
};

void PrintTo(const HostilePack& pack, std::ostream* out)
{
    *out << pack.name;
}

class HostilePackTest : public ProgramProcessTest, public testing::WithParamInterface<HostilePack>
{
};

TEST_P(HostilePackTest, StartsTheProgramUntranslated)
{
    InstallHost();
    const fs::path folder = m_home / "program";
    const fs::path built = fs::path(TestBuildDir()) / "Lang/es";
    fs::create_directories(folder / "Lang/es");
    fs::create_directories(folder / "Lang" / GetParam().folder);
    fs::copy_file(m_program, folder / "telvio");
    fs::copy_file(built / "wxstd.mo", folder / "Lang/es/wxstd.mo");
    fs::copy_file(built / "messages.mo", folder / "Lang/es/messages.mo");
    std::ofstream(folder / "Lang" / GetParam().folder / "messages.mo",
                  std::ios::binary | std::ios::trunc)
        << GetParam().messages;
    std::ofstream(m_home / ".config/Telvio.conf") << "lang=" << long{wxLANGUAGE_SPANISH} << "\n";

    ASSERT_TRUE(Start(folder / "telvio", {"--report-startup"})) << "cannot start the copy";
    std::vector<std::string> report(3);
    for (std::string& line : report)
        ASSERT_TRUE(m_child.ReadLine(line, 30s))
            << "the program printed no full report; it ended with status "
            << m_child.ExitStatus(5s);
    EXPECT_EQ(report[0], "language: none");
    EXPECT_EQ(report[1], "messages catalog: not loaded");
    // No item is the language in force, so the first keeps the mark the toolkit gives it.
    EXPECT_EQ(report[2], "language menu: Spanish (checked), English");
    EXPECT_EQ(m_child.ExitStatus(0ms), -1) << "the program ended after its report";
}

INSTANTIATE_TEST_SUITE_P(
    Packs, HostilePackTest,
    testing::Values(
        // The toolkit's parser recurses once per level of a plural-forms expression: one
        // nested 100,000 deep overflowed the stack at every start.
        HostilePack{"DeeplyNestedPluralForms", "es",
                    BuildCatalog(CatalogHeader(NestedPluralForms(100000)))},
        // The toolkit takes entry 0 as the header when its original starts with NUL; the check
        // looked for an empty original only and let the same expression through.
        HostilePack{"HeaderIdOfOneNul", "es",
                    BuildCatalogOf({{std::string(1, '\0'), CatalogHeader(NestedPluralForms(100000))},
                                    {"Save", "Guardar"}})},
        // The toolkit reads the header's translation at the table's offset, unchecked.
        HostilePack{"TranslationTableFarOutside", "es",
                    WithWord(BuildCatalogOf({{std::string(1, '\0'), CatalogHeader("nplurals=1;")},
                                             {"Save", "Guardar"}}),
                             kCatalogTranslationsWord, 0x8000002c)},
        // The toolkit tries {lang}.{charset} before {lang}; the check looked at neither.
        HostilePack{"CharsetFolder", "es.UTF-8",
                    BuildCatalog(CatalogHeader(NestedPluralForms(100000)))}),
    [](const testing::TestParamInfo<HostilePack>& info) { return std::string(info.param.name); });

// Without a stored choice, the system's language is taken up when a pack is installed for it.
TEST_F(ProgramProcessTest, StartsInTheSystemsLanguageWithoutAStoredChoice)
{
    InstallHost();
    ASSERT_TRUE(Start(m_program, {"--report-startup"},
                      {"LC_ALL=", "LC_MESSAGES=", "LANG=es_ES.UTF-8"}))
        << "cannot start " << m_program;
    std::vector<std::string> report(3);
    for (std::string& line : report)
        ASSERT_TRUE(m_child.ReadLine(line, 30s))
            << "the program printed no full report; it ended with status "
            << m_child.ExitStatus(5s);
    EXPECT_EQ(report[0], "language: es");
    EXPECT_EQ(report[1], "messages catalog: loaded");
    EXPECT_EQ(report[2], "language menu: Spanish (checked), English");
    EXPECT_FALSE(fs::exists(m_home / ".config/Telvio.conf")) << "the choice was stored";
}

// A new installation sends the RDS table, which receivers show accents with; a settings file
// without the key is an older installation's, whose encoder may convert ISO-8859-1 itself.
TEST_F(ProgramProcessTest, FirstStartTakesTheRdsTableAndAFileWithoutTheKeyKeepsLatin1)
{
    InstallHost();
    const struct
    {
        const char* file;  // nullptr: no settings file
        const char* charset;
    } cases[] = {{nullptr, "rds"}, {"ps=RADIO\n", "latin1"}, {"charset=rds\n", "rds"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file ? c.file : "(no file)");
        const fs::path file = m_home / ".config/Telvio.conf";
        fs::remove(file);
        if (c.file)
            std::ofstream(file) << c.file;
        ASSERT_TRUE(Start(m_program, {"--report-startup"})) << "cannot start " << m_program;
        std::string line;
        while (m_child.ReadLine(line, 30s) && line.rfind("character set: ", 0) != 0)
        {
        }
        EXPECT_EQ(line, std::string("character set: ") + c.charset);
        EXPECT_EQ(fs::exists(file), c.file != nullptr) << "the start wrote a settings file";
        m_child.Stop();
    }
}

// The visible windows of the program, once there are `count` of them; empty when there never are.
std::vector<std::string> AwaitWindows(pid_t pid, size_t count, std::chrono::seconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline)
    {
        const std::optional<std::string> found = XdotoolOutput(
            {"search", "--onlyvisible", "--pid", std::to_string(pid)}, std::chrono::seconds(1));
        std::vector<std::string> windows;
        std::istringstream lines(found.value_or(""));
        for (std::string line; std::getline(lines, line);)
            windows.push_back(line);
        if (windows.size() == count)
            return windows;
    }
    return {};
}

// Regression: F1 with a help book whose contents nest 32,000 lists deep overflowed the stack
// of the toolkit's help reader and ended the program. The copied program finds the book beside
// itself, refuses it unread, says it is damaged, and runs on.
TEST_F(ProgramProcessTest, DamagedHelpBookShowsABoxAtF1)
{
    InstallHost();
    const fs::path folder = m_home / "program";
    fs::create_directories(folder);
    fs::copy_file(m_program, folder / "telvio");
    std::ofstream(folder / "Telvio.htb", std::ios::binary)
        << PackBook(SmallBook(NestedContents(32000)));

    ASSERT_TRUE(Start(folder / "telvio")) << "cannot start the copy";
    const std::vector<std::string> main = AwaitWindows(m_child.Pid(), 1, 20s);
    ASSERT_EQ(main.size(), 1u) << "the main window did not appear";
    ASSERT_TRUE(XdotoolSucceeds({"windowfocus", "--sync", main[0], "key", "F1"}, 5s));

    const std::vector<std::string> shown = AwaitWindows(m_child.Pid(), 2, 20s);
    ASSERT_EQ(shown.size(), 2u) << "no box appeared; the program ended with status "
                                << m_child.ExitStatus(0ms);
    const std::string box = shown[0] == main[0] ? shown[1] : shown[0];
    EXPECT_EQ(XdotoolOutput({"getwindowname", box}, 5s).value_or("(none)"), "Telvio\n");

    EXPECT_TRUE(XdotoolSucceeds({"windowfocus", "--sync", box, "key", "Return"}, 5s));
    EXPECT_EQ(AwaitWindows(m_child.Pid(), 1, 10s).size(), 1u) << "the box stayed open";
    EXPECT_EQ(m_child.ExitStatus(0ms), -1) << "the program ended";
}

// wxGTK's native box leaves the toolkit's default caption "Message" off its title; the box
// must carry it as the window's title, which is also its name for assistive technology.
TEST_F(ProgramProcessTest, HostMissingBoxIsTitledMessage)
{
    ASSERT_TRUE(Start(m_program)) << "cannot start " << m_program;
    const std::string pid = std::to_string(m_child.Pid());
    const std::optional<std::string> found =
        XdotoolOutput({"search", "--sync", "--onlyvisible", "--pid", pid}, 20s);
    ASSERT_TRUE(found) << "no window of the program appeared";
    const std::string window = found->substr(0, found->find('\n'));
    EXPECT_EQ(XdotoolOutput({"getwindowname", window}, 5s).value_or("(none)"), "Message\n");

    // The box is all there is: dismissing it ends the program.
    EXPECT_TRUE(XdotoolSucceeds({"windowfocus", "--sync", window, "key", "Return"}, 5s));
    EXPECT_NE(m_child.ExitStatus(10s), -1) << "the program still runs after the box was closed";
}

// Two windows on the same settings would feed the same port, each title twice. The second
// start says that the program runs already, brings nothing else up, and ends with status 0.
TEST_F(ProgramProcessTest, SecondStartSaysTheProgramRunsAndEnds)
{
    InstallHost();
    ASSERT_TRUE(Start(m_program, {"--report-startup"}));
    std::string line;
    ASSERT_TRUE(m_child.ReadLine(line, 30s)) << "the first copy did not start";

    ChildProgram second;
    ASSERT_TRUE(second.Start({m_program.string()},
                             EnvironmentWith({"HOME=" + m_home.string(),
                                              "XDG_CONFIG_HOME=" + (m_home / ".config").string(),
                                              "XDG_CONFIG_DIRS=" + (m_home / "xdg").string(),
                                              "XDG_RUNTIME_DIR=" + (m_home / "run").string()})));
    const std::string pid = std::to_string(second.Pid());
    const std::optional<std::string> found =
        XdotoolOutput({"search", "--sync", "--onlyvisible", "--pid", pid}, 20s);
    ASSERT_TRUE(found) << "the second start showed no box";
    const std::string window = found->substr(0, found->find('\n'));
    EXPECT_EQ(XdotoolOutput({"getwindowname", window}, 5s).value_or("(none)"), "Telvio\n");
    EXPECT_TRUE(XdotoolSucceeds({"windowfocus", "--sync", window, "key", "Return"}, 5s));
    EXPECT_EQ(second.ExitStatus(10s), 0);
    EXPECT_EQ(m_child.ExitStatus(0ms), -1) << "the first copy must keep running";
}
}
