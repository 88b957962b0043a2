#include "engine/encoder/RtPlusTags.h"

#include <algorithm>

namespace
{
// The part of a span a receiver shows: nothing when it starts beyond the first 64 characters.
TextSpan VisiblePart(TextSpan span)
{
    if (span.IsEmpty() || span.start >= kRadioTextLength)
        return {};
    return {span.start, std::min(span.length, kRadioTextLength - span.start)};
}

RtPlusTag MakeTag(RtPlusContentType type, TextSpan span, std::size_t maxLength)
{
    if (span.IsEmpty())
        return {};
    const std::size_t length = std::min(span.length, maxLength);
    return {type, static_cast<int>(span.start), static_cast<int>(length - 1)};
}

std::string FormatTag(const RtPlusTag& tag)
{
    return std::to_string(static_cast<int>(tag.contentType)) + ',' + std::to_string(tag.start) +
           ',' + std::to_string(tag.lengthMarker);
}
}

RtPlusTags TagRadioTextItems(TextSpan artist, TextSpan title)
{
    const TextSpan shownArtist = VisiblePart(artist);
    const TextSpan shownTitle = VisiblePart(title);
    const bool artistFirst = shownArtist.length >= shownTitle.length;
    const RtPlusContentType firstType =
        artistFirst ? RtPlusContentType::ItemArtist : RtPlusContentType::ItemTitle;
    const RtPlusContentType secondType =
        artistFirst ? RtPlusContentType::ItemTitle : RtPlusContentType::ItemArtist;
    return {MakeTag(firstType, artistFirst ? shownArtist : shownTitle, kRadioTextLength),
            MakeTag(secondType, artistFirst ? shownTitle : shownArtist,
                    kRtPlusSecondTagMaxLength)};
}

std::string FormatRtPlusCommand(const RtPlusTags& tags)
{
    return "RTP=" + FormatTag(tags.first) + ',' + FormatTag(tags.second);
}
