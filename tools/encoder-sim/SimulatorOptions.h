#pragma once

#include <string>
#include <vector>

#include "engine/config/CommandOption.h"

// Every option the simulator accepts, written "--name VALUE" (or "--name=VALUE"): the one table
// that --help and the manual page's OPTIONS section are made from.
const std::vector<CommandOption>& SimulatorOptions();

// The text --help prints: the synopsis, what the simulator does, and each option of the table
// with its help wrapped beside it.
std::string SimulatorUsage();
