#pragma once

#include <optional>

// Whether the path, with every link and ".." resolved, lies in /proc, /sys or /dev. The files
// there describe this process and the machine (its environment, its memory, its devices):
// none of them is a now-playing file, and a link to one must not put it on air. Nothing when
// the path cannot be resolved (it went away meanwhile).
std::optional<bool> ResolvesIntoSystemFolder(const char* path);
