#pragma once

#include <vector>

#include <wx/config.h>
#include <wx/string.h>

#include "engine/encoder/StationIdentity.h"
#include "engine/encoder/UecpCommands.h"

// A stored key whose value the program cannot use: it keeps its default.
struct SettingProblem
{
    wxString key;
    wxString value;  // as stored
    const char* rule;  // what the key takes, untranslated ("four hex digits")
};

// Reads the station's identity ("pi", "pty", "ptyn", "tp", "ta", "ms", "di") and the UECP keys
// ("uecpsite", "uecpencoder", "uecpsequence", "uecpdataset", "uecppsn", "uecpack",
// "uecpbaud"). An absent key keeps its default (an identity field then stays unset, so it is
// never sent); a key with a bad value too, and it is listed among the problems.
std::vector<SettingProblem> ReadStationKeys(wxConfigBase& config, StationIdentity& identity,
                                            UecpSettings& uecp);

// Stores the identity's keys in memory: a field that is set is written, one that is not is
// removed, so the encoder keeps its own value. False when the store refused a key.
bool WriteIdentity(wxConfigBase& config, const StationIdentity& identity);

// "pty is \"40\" in the settings, but must be a number from 0 to 31: the default is used" —
// translated when asked, for the window; untranslated for the service's standard error.
wxString DescribeSettingProblem(const SettingProblem& problem, bool translate);
