#pragma once

#include <cstddef>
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

// A settings file is a few hundred bytes written by hand or by the program; anything larger is
// not one, and reading it whole would cost the start its time and memory.
constexpr std::size_t kMaxSettingsFileBytes = 1024 * 1024;

// The machine-wide defaults beneath every user's settings file.
wxString GetMachineSettingsFilePath();

// The store for the settings file at path, with the file at machinePath beneath it for the keys
// the user's file lacks ("" for none). Only a regular file (a symbolic link is followed) of at
// most kMaxSettingsFileBytes is read: anything else at path is Unreadable, at machinePath left
// out; neither blocks the start. NUL bytes (a hand edit) are dropped: the toolkit reads each
// line as a C string, so a NUL would end the line there and lose what follows. The store keeps
// every key of the file, known or not; the machine-wide keys are read through it but never
// saved with it. Saving it is FlushSettings' job: the store itself is not tied to the file.
std::unique_ptr<wxFileConfig> OpenSettingsFile(const wxString& path, const wxString& machinePath,
                                               SettingsFileState& state);

// The same with the machine-wide defaults of GetMachineSettingsFilePath.
std::unique_ptr<wxFileConfig> OpenSettingsFile(const wxString& path, SettingsFileState& state);

// Whether a save may put its file at path: nothing is there, or a file the program would read.
// A FIFO, a device, a folder or an oversized file in its place was reported unreadable at start
// and stays as the operator left it. (A regular file that could not be read for its
// permissions is replaced: saving over it is how the operator takes it back.)
bool MaySaveSettingsFileAt(const wxString& path);
