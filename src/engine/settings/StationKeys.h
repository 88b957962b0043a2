#pragma once

#include <wx/config.h>

#include "engine/encoder/StationIdentity.h"

// Stores the identity's keys ("pi", "pty", "ptyn", "tp", "ta", "ms", "di") in memory: a field
// that is set is written, one that is not is removed, so the encoder keeps its own value. False
// when the store refused a key. They are read with the other keys (settings/SettingKeys.h).
bool WriteIdentity(wxConfigBase& config, const StationIdentity& identity);
