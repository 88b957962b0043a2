#pragma once

#include <ostream>

#include "engine/platform/PortProblem.h"

// Names a kind in test failures instead of its number.
void PrintTo(PortProblemKind kind, std::ostream* os);
