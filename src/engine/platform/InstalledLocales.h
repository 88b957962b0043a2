#pragma once

#include <string>

// True when the C library has a locale of this name ("es_ES.UTF-8", "C.UTF-8"): it can make one,
// by the same archive, folders, aliases and LOCPATH that setlocale goes by.
bool IsLocaleInstalled(const std::string& name);
