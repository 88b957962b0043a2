#pragma once

#include <string>
#include <vector>

#include <spawn.h>
#include <sys/types.h>

// The environment of this process with these entries ("NAME=value") put in place.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes);

// Starts args[0] (a full path) with exactly this environment ("NAME=value" entries) and these
// file actions (none when null); the child's process id, or -1 when it could not be started.
pid_t SpawnProgram(const std::vector<std::string>& args, const std::vector<std::string>& env,
                   const posix_spawn_file_actions_t* actions);
