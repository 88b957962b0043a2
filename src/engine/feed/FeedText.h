#pragma once

#include <optional>

#include <wx/string.h>

#include "engine/encoder/RtPlusTags.h"
#include "engine/feed/FeedFormat.h"
#include "engine/feed/FeedSkip.h"

// What the song feed puts on air for one now-playing line.
struct FeedText
{
    wxString text;
    // The RT+ items of the text, for when it goes to the RT: set for a formatted line, nothing
    // for the static text. Sending them with RT+ off changes nothing.
    std::optional<RtPlusTags> rtTags;
};

// The text for a line as the now-playing file gives it (trimmed, possibly empty): an empty line,
// one the filter skips, or one whose format leaves nothing (a format without artist set empty)
// gives the static text, untagged; any other line is formatted by the settings and tagged where
// its artist and title landed within the first 64 characters.
FeedText PrepareFeedText(const wxString& line, const wxString& staticText,
                         const FeedFormat& settings, const FeedSkipFilter& skip);
