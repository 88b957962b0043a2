#pragma once

#include <string>

#include "engine/encoder/TextSpan.h"

// RadioText Plus tells a receiver which stretches of the RT are the song's items, so it can
// list "Artist" and "Title" on their own. A receiver shows the first 64 characters of an RT,
// and the RDS character set gives one code per character, so positions count characters.
constexpr std::size_t kRadioTextLength = 64;

// RT+ content types used here (a dummy tag carries 0).
enum class RtPlusContentType
{
    None = 0,
    ItemTitle = 1,
    ItemArtist = 4,
};

// One tag: content type, start and length marker (the length minus one), as the group carries
// them; an unused tag is 0,0,0.
struct RtPlusTag
{
    RtPlusContentType contentType = RtPlusContentType::None;
    int start = 0;
    int lengthMarker = 0;
};

inline bool operator==(const RtPlusTag& a, const RtPlusTag& b)
{
    return a.contentType == b.contentType && a.start == b.start &&
           a.lengthMarker == b.lengthMarker;
}

// The two tags of an RT. The second tag's length marker has 5 bits, so the longer item goes
// first.
struct RtPlusTags
{
    RtPlusTag first;
    RtPlusTag second;
};

inline bool operator==(const RtPlusTags& a, const RtPlusTags& b)
{
    return a.first == b.first && a.second == b.second;
}

// The longest item the second tag can carry.
constexpr std::size_t kRtPlusSecondTagMaxLength = 32;

// The tags for an RT whose artist and title stand at these character positions. Only the first
// 64 characters count: a part that starts beyond them, or is empty, gets a dummy tag; a part
// that runs past them is tagged up to the 64th character. The longer part goes first (the
// artist when both are as long); a second part longer than 32 characters is tagged by its first
// 32.
RtPlusTags TagRadioTextItems(TextSpan artist, TextSpan title);

// The PIRA tagging command without its carriage return: "RTP=c1,s1,l1,c2,s2,l2".
std::string FormatRtPlusCommand(const RtPlusTags& tags);
