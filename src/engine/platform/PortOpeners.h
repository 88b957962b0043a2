#pragma once

#include <string>

#include <sys/stat.h>
#include <sys/types.h>

// Who else has a device: the answers a refused open gives the user. Each reads the process
// table (/proc) and passes over what this user may not read.

// A process other than this one that holds the character device open, as the process table's
// open descriptors show (what fuser looks at); 0 when none is found. Only processes whose user
// and groups may open the device (by its owner, group and mode, root always) are looked into:
// the descriptors of every other process on the machine may run to hundreds of thousands.
pid_t FindDeviceOpenerElsewhere(const struct stat& device);

// Any process that holds the device open, another one first, else this one on a descriptor
// other than `ownFd`; 0 when none does. Looks into every process this user may read.
pid_t FindDeviceOpenerExcept(const struct stat& device, int ownFd);

// The process that holds a flock() on the file with this inode on the file system `fileSystem`
// (st_dev), as /proc/locks lists it; 0 when none is listed.
pid_t FindFlockHolder(dev_t fileSystem, ino_t inode);

// A process's program name (/proc/<pid>/comm) without its line feed; empty when unreadable.
std::string ReadProgramName(pid_t pid);
