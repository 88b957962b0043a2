#pragma once

#include <optional>

#include <wx/string.h>

#include "engine/encoder/TextSpan.h"

// Which part of a now-playing line comes first, before the separator.
enum class TitleOrder
{
    ArtistTitle,  // "artist-title", the default: "Artist - Title"
    TitleArtist,  // "title-artist": "Title - Artist"
};

// "artist-title" or "title-artist"; nothing for any other name.
std::optional<TitleOrder> TitleOrderFromName(const wxString& name);

// A now-playing line taken apart. Both parts are trimmed of spaces; the spans say where the
// trimmed parts stand in the line, for tagging them where the whole line goes out.
struct SongTitle
{
    wxString artist;  // empty: the line names no artist
    wxString title;
    TextSpan artistInLine;
    TextSpan titleInLine;
};

// Splits the line at the first occurrence of separator, the parts in the order given. A line
// without the separator (or an empty separator) is all title and names no artist. A part that
// holds only spaces is empty.
SongTitle SplitSongTitle(const wxString& line, const wxString& separator, TitleOrder order);
