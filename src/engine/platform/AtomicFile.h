#pragma once

#include <string>

#include <wx/string.h>

// Replaces the file at path with contents: a new file is written beside the old one, synced and
// renamed over it, so a crash or a full disk leaves the old file or the new one, never a mix.
// The new file keeps the old one's permissions, its owner's read and write added. A symbolic
// link stays a link: the file it points to is the one replaced. False when the file could not be written; the
// old file is then untouched.
bool ReplaceFileAtomically(const wxString& path, const std::string& contents);
