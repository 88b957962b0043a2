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

// The store for the settings file at path, read as the toolkit would read it except that a NUL
// byte (a hand edit) is dropped: the toolkit reads each line as a C string, so a NUL would end
// the line there and lose what follows. The store keeps every key of the file, known or not.
// Saving it is FlushSettings' job: the store itself is not tied to the file.
std::unique_ptr<wxFileConfig> OpenSettingsFile(const wxString& path, SettingsFileState& state);
