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

// Reads the nine keys at the root of the store; a missing key keeps its default. Strings come
// back with environment references expanded.
Settings ReadSettings(wxConfigBase& config);

// Writes all nine keys and makes them durable: the store's folder is created when missing and
// the file is replaced as a whole, so a failed save leaves the previous file intact. False
// when the settings could not be written.
bool WriteSettings(wxConfigBase& config, const Settings& settings);

// Writes what the store holds in memory to its file, creating the folder first. False on
// failure; the previous file then stays as it was.
bool FlushSettings(wxConfigBase& config);
