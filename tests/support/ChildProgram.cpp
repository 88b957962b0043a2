#include "support/ChildProgram.h"

#include <csignal>
#include <cstdlib>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/BackgroundProgram.h"
#include "support/ProgramSpawn.h"

namespace
{
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
}

bool ChildProgram::Start(const std::vector<std::string>& args, const std::vector<std::string>& env,
                         bool withStandardError)
{
    Stop();
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    if (withStandardError)
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    m_pid = SpawnProgram(args, env, &actions);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    m_out = fds[0];
    return m_pid > 0;
}

bool ChildProgram::ReadLine(std::string& line, std::chrono::milliseconds timeout)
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

int ChildProgram::ExitStatus(std::chrono::milliseconds timeout)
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

void ChildProgram::Stop()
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
    m_buffer.clear();
}

std::optional<std::string> XdotoolOutput(const std::vector<std::string>& args,
                                         std::chrono::seconds timeout)
{
    const std::string xdotool = FindProgramOnPath("xdotool");
    if (xdotool.empty())
        return std::nullopt;
    std::vector<std::string> command{xdotool};
    command.insert(command.end(), args.begin(), args.end());
    const auto deadline = Clock::now() + timeout;
    do
    {
        ChildProgram run;
        if (!run.Start(command, EnvironmentWith({})))
            return std::nullopt;
        std::string output, line;
        while (run.ReadLine(line, 5s))
            output += line + "\n";
        if (run.ExitStatus(5s) == 0)
            return output;
        std::this_thread::sleep_for(100ms);
    } while (Clock::now() < deadline);
    return std::nullopt;
}

testing::AssertionResult XdotoolReachesTheDisplay()
{
    if (!std::getenv("DISPLAY"))
        return testing::AssertionFailure()
               << "no X display: the test command runs the tests under Xvfb (xvfb-run)";
    if (FindProgramOnPath("xdotool").empty())
        return testing::AssertionFailure()
               << "xdotool is not installed (the test command installs it)";
    // xdotool needs the X server too; this fails when it cannot reach it.
    if (!XdotoolSucceeds({"getdisplaygeometry"}, std::chrono::seconds(5)))
        return testing::AssertionFailure() << "xdotool does not run against the X display";
    return testing::AssertionSuccess();
}
