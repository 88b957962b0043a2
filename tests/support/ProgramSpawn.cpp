#include "support/ProgramSpawn.h"

extern char** environ;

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

pid_t SpawnProgram(const std::vector<std::string>& args, const std::vector<std::string>& env,
                   const posix_spawn_file_actions_t* actions)
{
    // posix_spawn takes the arrays as char* const[]; it does not write through them.
    std::vector<char*> argv, envp;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    for (const std::string& entry : env)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], actions, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    return pid;
}
