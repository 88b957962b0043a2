#include "engine/feed/FeedText.h"

FeedText PrepareFeedText(const wxString& line, const wxString& staticText,
                         const FeedFormat& settings, const FeedSkipFilter& skip)
{
    if (line.empty() || skip.Skips(line))
        return {staticText, std::nullopt};
    const FormattedText formatted = FormatFeedText(line, settings);
    if (formatted.text.empty())
        return {staticText, std::nullopt};
    return {formatted.text, TagRadioTextItems(formatted.artist, formatted.title)};
}
