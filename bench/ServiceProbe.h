#pragma once
// What the benchmarks of the service watch from outside: the first byte on an encoder's port,
// a program started with a changed environment, its processor use and wake-ups.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/ProgramSpawn.h"

namespace service_probe
{
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The encoder's side of one port: when the first byte after Expect() came, and whether the
// sender has closed the port again since (the line hangs up when nobody holds the slave), which
// is when its send is over.
class PortWatch
{
public:
    explicit PortWatch(int master)
        : m_thread([this, master] {
              char buffer[4096];
              while (!m_stop)
              {
                  pollfd line{master, POLLIN, 0};
                  if (poll(&line, 1, 20) <= 0)
                      continue;
                  if (line.revents & POLLIN)
                  {
                      const Clock::time_point now = Clock::now();
                      if (read(master, buffer, sizeof buffer) > 0 && !m_seen)
                      {
                          m_at = now;
                          m_seen = true;
                      }
                  }
                  else if (line.revents & POLLHUP)
                  {
                      if (m_seen)
                          m_closedSinceSeen = true;
                      std::this_thread::sleep_for(5ms);
                  }
              }
          })
    {
    }

    ~PortWatch()
    {
        m_stop = true;
        m_thread.join();
    }

    void Expect()
    {
        m_closedSinceSeen = false;
        m_seen = false;
    }
    bool Seen() const { return m_seen; }
    bool SendOver() const { return m_closedSinceSeen; }
    Clock::time_point At() const { return m_at; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_seen{false};
    std::atomic<bool> m_closedSinceSeen{false};
    Clock::time_point m_at;
    std::thread m_thread;
};

// Starts a program with this process's environment changed: each "NAME=value" in place of
// the variable, "NAME=" without it.
inline pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& changes)
{
    std::vector<std::string> env = EnvironmentWith(changes);
    env.erase(std::remove_if(env.begin(), env.end(),
                             [&changes](const std::string& entry) {
                                 return entry.back() == '=' &&
                                        std::find(changes.begin(), changes.end(), entry) !=
                                            changes.end();
                             }),
              env.end());
    // Log lines and the toolkit's messages are not part of the table.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const pid_t pid = SpawnProgram(args, env, &actions);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// What a process has used of the processor so far, by three clocks.
struct ProcessorUse
{
    unsigned long long ticks = 0;        // utime + stime, in clock ticks
    unsigned long long nanoseconds = 0;  // on the processor, by the scheduler, all threads
    // Voluntary context switches, all threads: each is a wait the process woke from. The
    // involuntary ones are the machine's load, not the process's doing.
    unsigned long long wakeups = 0;
};

inline ProcessorUse ReadProcessorUse(pid_t pid)
{
    ProcessorUse use;
    const std::string folder = "/proc/" + std::to_string(pid);
    std::ifstream stat(folder + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command name, which is in parentheses and may hold spaces: state is
    // field 3, utime 14 and stime 15.
    const std::size_t close = text.rfind(')');
    if (close != std::string::npos)
    {
        std::vector<std::string> fields;
        std::size_t at = close + 2;
        while (at < text.size() && fields.size() < 13)
        {
            const std::size_t end = text.find(' ', at);
            fields.push_back(text.substr(at, end - at));
            at = end == std::string::npos ? text.size() : end + 1;
        }
        if (fields.size() == 13)
            use.ticks = std::stoull(fields[11]) + std::stoull(fields[12]);
    }
    if (DIR* tasks = opendir((folder + "/task").c_str()))
    {
        while (dirent* task = readdir(tasks))
        {
            if (task->d_name[0] == '.')
                continue;
            const std::string taskFolder = folder + "/task/" + task->d_name;
            unsigned long long onProcessor = 0;
            if (std::ifstream(taskFolder + "/schedstat") >> onProcessor)
                use.nanoseconds += onProcessor;
            std::ifstream status(taskFolder + "/status");
            std::string key;
            while (status >> key)
            {
                unsigned long long count = 0;
                if (key == "voluntary_ctxt_switches:" && status >> count)
                    use.wakeups += count;
                status.ignore(4096, '\n');
            }
        }
        closedir(tasks);
    }
    return use;
}

inline void Stop(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}
}
