#include "engine/feed/SongTitle.h"

namespace
{
// Where the part of line from start to end stands once trimmed, as wxString::Trim trims.
TextSpan TrimmedSpan(const wxString& line, std::size_t start, std::size_t end)
{
    wxString part = line.substr(start, end - start);
    const std::size_t untrimmed = part.length();
    part.Trim(false);
    const std::size_t leading = untrimmed - part.length();
    part.Trim(true);
    return {start + leading, part.length()};
}

wxString TextOf(const wxString& line, TextSpan span)
{
    return line.substr(span.start, span.length);
}
}

std::optional<TitleOrder> TitleOrderFromName(const wxString& name)
{
    if (name == "artist-title")
        return TitleOrder::ArtistTitle;
    if (name == "title-artist")
        return TitleOrder::TitleArtist;
    return std::nullopt;
}

SongTitle SplitSongTitle(const wxString& line, const wxString& separator, TitleOrder order)
{
    SongTitle song;
    const std::size_t at = separator.empty() ? wxString::npos : line.find(separator);
    if (at == wxString::npos)
    {
        song.titleInLine = TrimmedSpan(line, 0, line.length());
    }
    else
    {
        const TextSpan before = TrimmedSpan(line, 0, at);
        const TextSpan after = TrimmedSpan(line, at + separator.length(), line.length());
        const bool artistFirst = order == TitleOrder::ArtistTitle;
        song.artistInLine = artistFirst ? before : after;
        song.titleInLine = artistFirst ? after : before;
    }
    song.artist = TextOf(line, song.artistInLine);
    song.title = TextOf(line, song.titleInLine);
    return song;
}
