#include "engine/feed/NowPlayingVisibility.h"

#include <cstring>

bool IsHiddenByServiceSandbox(const wxString& path)
{
    for (const char* hidden : {"/home", "/root", "/run/user", "/tmp", "/var/tmp"})
        if (path == hidden || path.StartsWith(wxString(hidden) + "/"))
            return true;
    return false;
}

wxString DescribeNowPlayingUnseenForLog(const wxString& path, int error, bool sandboxed)
{
    wxString line = wxString::Format("The now-playing file %s cannot be read (%s): no song "
                                     "titles go out until it can",
                                     path, wxString::FromUTF8(std::strerror(error)));
    if (sandboxed && IsHiddenByServiceSandbox(path))
        line += "; the service's unit hides /home, /root and /run/user (ProtectHome=yes) and "
                "has a /tmp and /var/tmp of its own (PrivateTmp=yes): keep the file elsewhere, "
                "such as /srv or /var/lib, or relax the unit with systemctl edit telviod";
    return line;
}

wxString DescribeNowPlayingSeenAgainForLog(const wxString& path)
{
    return wxString::Format("The now-playing file %s can be read again", path);
}
