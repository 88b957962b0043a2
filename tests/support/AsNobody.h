#pragma once

#include <functional>

#include <sys/types.h>

// The user "nobody", who owns nothing of the test's.
constexpr uid_t kNobody = 65534;

// Tests run as root, who reads every file: a user without that power is played by "nobody".
// Runs body in a child process that has become nobody (no supplementary groups) and exits with
// body's result; 10 when the child could not become nobody. Returns the child's wait status,
// or -1 when no child could be started.
int RunAsNobody(const std::function<int()>& body);
