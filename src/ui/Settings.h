#pragma once

#include <wx/config.h>
#include <wx/string.h>

// The operator's entries as the store keeps them, with the values of a first start.
struct Settings
{
    wxString ps;
    long delay = 0;  // index into "1".."9"; -1 for no selection
    bool split = true;
    wxString rt;
    wxString staticText;
    bool sendCurrent = false;
    bool sendToPs = false;
    wxString comPort;
    long protocol = 0;  // 0 "Pcs-Electronics", 1 "Pira"
};

// Reads the nine keys at the root of the store; a missing or unreadable key keeps its default.
// Strings come back with environment references expanded.
Settings ReadSettings(wxConfigBase& config);

// Writes all nine keys into the store, in memory; FlushSettings puts them on disk. False when
// the store refused a key.
bool WriteSettings(wxConfigBase& config, const Settings& settings);

// The file behind the application's store, wxConfigBase::Get(): Telvio.conf in the user's
// configuration folder.
wxString GetSettingsFilePath();

// Puts everything the store holds into its file at path, whether or not the toolkit thinks it
// changed. The folder is created when missing. A new file is written beside the old one, synced
// and renamed over it, so a crash or a full disk leaves the old file or the new one, never a
// mix. False when the file could not be written; the old file is then untouched.
bool FlushSettings(wxConfigBase& config, const wxString& path);

// The same for the application's store and its own file.
bool FlushSettings(wxConfigBase& config);
