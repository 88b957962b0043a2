#pragma once

#include <string>

// Whether the change watch (inotify) sees every write to files in this folder. It does not on
// a network or FUSE file system, where another machine writes (a playout server's share): a
// file there must still be polled. True also when the folder cannot be asked (it is not there
// yet): the watch then waits for it, and says when it comes.
bool AreChangesNotifiedIn(const std::string& folder);
