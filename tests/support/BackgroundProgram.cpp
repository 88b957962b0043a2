#include "support/BackgroundProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "support/ProgramSpawn.h"

bool BackgroundProgram::Start(const std::vector<std::string>& args)
{
    Stop();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    m_pid = SpawnProgram(args, EnvironmentWith({}), &actions);
    posix_spawn_file_actions_destroy(&actions);
    return m_pid > 0;
}

bool BackgroundProgram::KeepsRunning(int settleMs)
{
    if (m_pid <= 0)
        return false;
    const timespec step{0, 20 * 1000 * 1000};
    for (int waited = 0; waited < settleMs; waited += 20)
    {
        if (waitpid(m_pid, nullptr, WNOHANG) == m_pid)
        {
            m_pid = -1;
            return false;
        }
        nanosleep(&step, nullptr);
    }
    return waitpid(m_pid, nullptr, WNOHANG) == 0;
}

void BackgroundProgram::Stop()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

std::string FindProgramOnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
    {
        const std::string candidate = dir + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::string();
}
