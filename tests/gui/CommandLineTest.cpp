// The program's command line, on the built program run as a child process with a temporary
// HOME: help and version print and exit 0; a refused option prints why and exits 2 before any
// window opens (the program ends by itself: a window would keep it running).
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "support/GuiTestSupport.h"

namespace
{
struct ProgramRun
{
    bool ended = false;  // by itself, within the time allowed
    int status = -1;     // its exit status when it ended
    std::string out;
    std::string err;
};

// Runs the built program with these arguments; a run that goes on past the time is killed.
ProgramRun RunTelvio(const std::vector<std::string>& args, const std::string& home,
                     bool withDisplay = true, int timeoutMs = 10000)
{
    ProgramRun run;
    const std::string program = TestBuildDir() + "/telvio";
    int outPipe[2];
    int errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0)
        return run;
    const pid_t pid = fork();
    if (pid == 0)
    {
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        close(outPipe[0]);
        close(errPipe[0]);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (home + "/xdg").c_str(), 1);
        if (!withDisplay)
            unsetenv("DISPLAY");
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(outPipe[1]);
    close(errPipe[1]);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    int open = 2;
    while (open > 0 && std::chrono::steady_clock::now() < deadline)
    {
        if (poll(fds, 2, 100) <= 0)
            continue;
        for (int i = 0; i < 2; ++i)
        {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP)))
                continue;
            char buffer[4096];
            const ssize_t got = read(fds[i].fd, buffer, sizeof(buffer));
            if (got > 0)
                sinks[i]->append(buffer, static_cast<size_t>(got));
            else
            {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline)
        usleep(20000);
    if (waitpid(pid, &status, WNOHANG) == 0)
    {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    else
    {
        run.ended = WIFEXITED(status);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    for (pollfd& fd : fds)
        if (fd.fd >= 0)
            close(fd.fd);
    return run;
}

class CommandLineTest : public GuiTest
{
protected:
    ProgramRun Run(const std::vector<std::string>& args)
    {
        return RunTelvio(args, m_home.utf8_string());
    }
};

TEST_F(CommandLineTest, HelpListsEveryOptionAndExitsZero)
{
    const ProgramRun run = Run({"--help"});
    ASSERT_TRUE(run.ended) << "still running: a window opened";
    EXPECT_EQ(run.status, 0) << run.err;
    for (const char* option : {"--charset", "--now-playing", "--unattended", "--help", "--version"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option << " in " << run.out;
    EXPECT_NE(run.out.find("latin1 or rds"), std::string::npos) << run.out;
}

TEST_F(CommandLineTest, VersionPrintsTheNameAndVersionAndExitsZero)
{
    const ProgramRun run = Run({"--version"});
    ASSERT_TRUE(run.ended) << "still running: a window opened";
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Telvio 1.1\n");
}

TEST_F(CommandLineTest, WithoutADisplayTheCommandLineIsStillAnswered)
{
    const ProgramRun version = RunTelvio({"--version"}, m_home.utf8_string(), false);
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out, "Telvio 1.1\n");

    const ProgramRun bad = RunTelvio({"--charset=x"}, m_home.utf8_string(), false);
    EXPECT_EQ(bad.status, 2) << bad.err;
    EXPECT_EQ(bad.err, "telvio: --charset must be latin1 or rds, not \"x\"\n");

    // A command line that would open the window gets the toolkit's complaint, and no more.
    const ProgramRun start = RunTelvio({"--charset=rds"}, m_home.utf8_string(), false);
    EXPECT_NE(start.status, 0);
    EXPECT_NE(start.status, 2);
    EXPECT_NE(start.err.find("DISPLAY"), std::string::npos) << start.err;
}

struct BadCase
{
    const char* name;
    std::vector<std::string> args;
    const char* message;  // a part of what standard error says
};

void PrintTo(const BadCase& badCase, std::ostream* os)
{
    *os << badCase.name;
}

class BadCommandLineTest : public CommandLineTest, public ::testing::WithParamInterface<BadCase>
{
};

TEST_P(BadCommandLineTest, ExitsTwoWithAMessageAndNoWindow)
{
    const ProgramRun run = Run(GetParam().args);
    ASSERT_TRUE(run.ended) << "still running: a window opened";
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

const BadCase kBadCases[] = {
    {"UnknownCharset", {"--charset=utf8"}, "--charset must be latin1 or rds, not \"utf8\""},
    {"CharsetInCapitals", {"--charset=RDS"}, "--charset must be latin1 or rds"},
    {"CharsetWithoutValue", {"--charset"}, "charset"},
    {"EmptyNowPlaying", {"--now-playing="}, "--now-playing needs the path of a file"},
    {"NowPlayingWithoutValue", {"--now-playing"}, "now-playing"},
    {"NowPlayingBadListener", {"--now-playing=listen:udp:5000"},
     "--now-playing must be listen:udp:HOST:PORT or listen:tcp:HOST:PORT"},
    {"UnknownOption", {"--colour=red"}, "colour"},
    {"StrayArgument", {"song.txt"}, "song.txt"},
    {"GoodThenBad", {"--unattended", "--charset=latin2"}, "not \"latin2\""},
};

INSTANTIATE_TEST_SUITE_P(Cases, BadCommandLineTest, ::testing::ValuesIn(kBadCases),
                         [](const ::testing::TestParamInfo<BadCase>& info)
                         { return std::string(info.param.name); });
}
