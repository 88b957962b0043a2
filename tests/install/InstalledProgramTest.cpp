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
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/language.h>

#include "support/BackgroundProgram.h"

extern char** environ;

namespace fs = std::filesystem;

namespace
{
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

fs::path InstallRoot()
{
    const char* root = std::getenv("TELVIO_INSTALL_ROOT");
    return root ? fs::path(root) : fs::path();
}

// A program started with its standard output on a pipe; ended (SIGTERM) with the object.
class Child
{
public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { Stop(); }

    bool Start(const std::vector<std::string>& args, const std::vector<std::string>& env)
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return false;
        std::vector<char*> argv, envp;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        for (const std::string& entry : env)
            envp.push_back(const_cast<char*>(entry.c_str()));
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        const int failed =
            posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        m_out = fds[0];
        if (failed)
            m_pid = -1;
        return !failed;
    }

    // The next line of output without its newline; false at the end of output or time.
    bool ReadLine(std::string& line, std::chrono::milliseconds timeout)
    {
        const auto deadline = Clock::now() + timeout;
        for (;;)
        {
            const auto end = m_buffer.find('\n');
            if (end != std::string::npos)
            {
                line = m_buffer.substr(0, end);
                m_buffer.erase(0, end + 1);
                return true;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd fd{m_out, POLLIN, 0};
            if (left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) <= 0)
                return false;
            char chunk[512];
            const ssize_t count = read(m_out, chunk, sizeof chunk);
            if (count <= 0)
                return false;
            m_buffer.append(chunk, static_cast<size_t>(count));
        }
    }

    // The exit status once the program has ended on its own, or -1 when it still runs.
    int ExitStatus(std::chrono::milliseconds timeout)
    {
        const auto deadline = Clock::now() + timeout;
        while (m_pid > 0)
        {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid)
            {
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (Clock::now() > deadline)
                return -1;
            std::this_thread::sleep_for(20ms);
        }
        return -1;
    }

    void Stop()
    {
        if (m_pid > 0)
        {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
        if (m_out >= 0)
            close(m_out);
        m_out = -1;
    }

    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_buffer;
};

// The environment of this test with these entries ("NAME=value") put in place.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes)
{
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry)
    {
        const std::string text = *entry;
        bool replaced = false;
        for (const std::string& change : changes)
            if (text.rfind(change.substr(0, change.find('=') + 1), 0) == 0)
                replaced = true;
        if (!replaced)
            env.push_back(text);
    }
    env.insert(env.end(), changes.begin(), changes.end());
    return env;
}

// Runs xdotool with these arguments until it succeeds or the time is up; its output is dropped.
bool XdotoolSucceeds(const std::vector<std::string>& args, std::chrono::seconds timeout)
{
    const std::string xdotool = FindProgramOnPath("xdotool");
    std::vector<std::string> command{xdotool};
    command.insert(command.end(), args.begin(), args.end());
    const auto deadline = Clock::now() + timeout;
    do
    {
        Child run;
        if (!run.Start(command, EnvironmentWith({})))
            return false;
        std::string ignored;
        while (run.ReadLine(ignored, 5s))
        {
        }
        if (run.ExitStatus(5s) == 0)
            return true;
        std::this_thread::sleep_for(100ms);
    } while (Clock::now() < deadline);
    return false;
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
        ASSERT_NE(std::getenv("DISPLAY"), nullptr)
            << "no X display: the test command runs the tests under Xvfb (xvfb-run)";
        ASSERT_FALSE(FindProgramOnPath("xdotool").empty())
            << "xdotool is not installed (the test command installs it)";
        // xdotool needs the X server too; this fails with a message when it cannot reach it.
        ASSERT_TRUE(XdotoolSucceeds({"getdisplaygeometry"}, 5s))
            << "xdotool does not run against the X display";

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
    Child m_program;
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

INSTANTIATE_TEST_SUITE_P(
    StoredLanguages, InstalledProgramStart,
    testing::Values(
        StartCase{"English", -1, "en", "not loaded", "Spanish, English (checked)", "Telvio.htb",
                  "Help: Telvio Help"},
        StartCase{"Spanish", long{wxLANGUAGE_SPANISH}, "es", "loaded",
                  "Spanish (checked), English", "Lang/es/Telvio.htb", "Ayuda: Ayuda de Telvio"}),
    [](const testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// The installed simulator runs (stripped, from bin/) and announces its port.
TEST(InstalledSimulator, AnnouncesItsPortAndEndsOnTerm)
{
    ASSERT_FALSE(InstallRoot().empty()) << "TELVIO_INSTALL_ROOT is not set; run through CTest";
    Child simulator;
    ASSERT_TRUE(simulator.Start({(InstallRoot() / "usr/bin/telvio-encoder-sim").string()},
                                EnvironmentWith({})));
    std::string line;
    ASSERT_TRUE(simulator.ReadLine(line, 10s));
    EXPECT_EQ(line.rfind("Encoder listening on /dev/pts/", 0), 0u) << line;
    kill(simulator.Pid(), SIGTERM);
    EXPECT_EQ(simulator.ExitStatus(10s), 0);
}
