#pragma once

#include <wx/string.h>

// A now-playing file that cannot be looked at (missing, or in a folder the process may not
// enter) feeds nothing: the stored texts stay on air, so this is said once, and again when the
// file can be seen.

// True for a path that telviod's system unit hides: ProtectHome=yes leaves /home, /root and
// /run/user empty, PrivateTmp=yes gives the service a /tmp and /var/tmp of its own.
bool IsHiddenByServiceSandbox(const wxString& path);

// The log line when the file cannot be seen, with the system's reason (an errno value). With
// sandboxed, a path the unit hides says so and what to do.
wxString DescribeNowPlayingUnseenForLog(const wxString& path, int error, bool sandboxed);

// The log line when it can be seen again.
wxString DescribeNowPlayingSeenAgainForLog(const wxString& path);
