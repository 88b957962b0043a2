#include "engine/feed/FeedFormat.h"

namespace
{
// Calls place(letter) for each placeholder letter of the format ('s', 'a', 't'), and
// keep(text) for every stretch that is copied as it stands.
template <typename Place, typename Keep>
void WalkFormat(const wxString& format, Place place, Keep keep)
{
    const std::size_t length = format.length();
    std::size_t literalStart = 0;
    for (std::size_t i = 0; i + 1 < length; ++i)
    {
        if (format[i] != '%')
            continue;
        const wxUniChar letter = format[i + 1];
        if (letter != 's' && letter != 'a' && letter != 't' && letter != '%')
            continue;
        keep(format.substr(literalStart, i - literalStart));
        if (letter == '%')
            keep(wxString('%'));
        else
            place(static_cast<char>(letter.GetValue()));
        ++i;
        literalStart = i + 1;
    }
    if (literalStart < length)
        keep(format.substr(literalStart));
}

// Notes where a part landed, unless it was placed already.
void Locate(TextSpan& located, std::size_t offset, TextSpan part)
{
    if (located.IsEmpty() && !part.IsEmpty())
        located = {offset + part.start, part.length};
}
}

FormattedText FillFeedFormat(const wxString& format, const wxString& line, const SongTitle& song)
{
    FormattedText result;
    wxString& text = result.text;
    const TextSpan artistAlone{0, song.artist.length()};
    const TextSpan titleAlone{0, song.title.length()};
    WalkFormat(
        format,
        [&](char letter) {
            const std::size_t offset = text.length();
            switch (letter)
            {
            case 's':
                text += line;
                Locate(result.artist, offset, song.artistInLine);
                Locate(result.title, offset, song.titleInLine);
                break;
            case 'a':
                text += song.artist;
                Locate(result.artist, offset, artistAlone);
                break;
            case 't':
                text += song.title;
                Locate(result.title, offset, titleAlone);
                break;
            }
        },
        [&](const wxString& kept) { text += kept; });
    return result;
}

bool FormatShowsArtist(const wxString& format)
{
    bool shows = false;
    WalkFormat(
        format, [&](char letter) { shows = shows || letter == 'a'; }, [](const wxString&) {});
    return shows;
}

FormattedText FormatFeedText(const wxString& line, const FeedFormat& settings)
{
    const SongTitle song = SplitSongTitle(line, settings.titleSplit, settings.titleOrder);
    const bool noArtist = song.artist.empty() && FormatShowsArtist(settings.format);
    return FillFeedFormat(noArtist ? settings.formatNoArtist : settings.format, line, song);
}
