#pragma once

#include <string>

// A stable name for the simulated port: a symbolic link to the pty slave, so a sender's
// settings need not change when the pty number does.

// Creates linkPath -> target. An old symbolic link there is replaced; anything else is left
// alone and the call fails with a reason in error.
bool CreatePortLink(const std::string& linkPath, const std::string& target, std::string& error);

// Removes linkPath if it is still our link to target; a link someone else has put there stays.
void RemovePortLink(const std::string& linkPath, const std::string& target);
