#pragma once

#include <vector>

#include "engine/settings/SettingProblem.h"

class wxFrame;

// Says once that keys of the settings file were ignored and their defaults used: a line each
// in the system log, and the whole in the frame's status bar, its tooltip and its description
// for a screen reader, which announces the change.
void ReportIgnoredSettings(wxFrame& frame, const std::vector<SettingProblem>& problems);
