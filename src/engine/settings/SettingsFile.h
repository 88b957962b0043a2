#pragma once

#include <memory>

#include <wx/fileconf.h>
#include <wx/string.h>

// What opening the settings file found.
enum class SettingsFileState
{
    Missing,     // no file: a first start
    Read,        // read whole
    Unreadable,  // there, but it could not be read: the store starts empty
};

// The store for the settings file at path, with the machine-wide /etc/Telvio.conf beneath it,
// as the toolkit reads them, except for a file holding a NUL byte (a hand edit): the toolkit
// reads each line as a C string, so a NUL would end the line there and lose what follows; such
// a file is read here with the NUL bytes dropped. The store keeps every key of the file, known
// or not.
// Saving it is FlushSettings' job: the store itself is not tied to the file.
std::unique_ptr<wxFileConfig> OpenSettingsFile(const wxString& path, SettingsFileState& state);
