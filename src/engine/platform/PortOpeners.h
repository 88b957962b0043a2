#pragma once

#include <string>

#include <sys/types.h>

// Who else has a device: the answers a refused open gives the user. Each reads the process
// table (/proc) and passes over what this user may not read.

// A process other than this one that holds the character device rdev open, as the process
// table's open descriptors show (what fuser looks at); 0 when none is found.
pid_t FindDeviceOpenerElsewhere(dev_t rdev);

// The process that holds a flock() on the file with this inode on the file system `fileSystem`
// (st_dev), as /proc/locks lists it; 0 when none is listed.
pid_t FindFlockHolder(dev_t fileSystem, ino_t inode);

// A process's program name (/proc/<pid>/comm) without its line feed; empty when unreadable.
std::string ReadProgramName(pid_t pid);
