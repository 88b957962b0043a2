#pragma once

#include <string>

// The bytes of a file as they are on disk; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);
