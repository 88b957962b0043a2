#include "engine/encoder/PcsFrames.h"

#include <cstdio>

#include "engine/encoder/PsPages.h"
#include "engine/encoder/RtPlusTags.h"
#include "engine/encoder/TextBytes.h"

namespace
{
std::string MakePageTag(const char* format, int page)
{
    char tag[16];
    std::snprintf(tag, sizeof(tag), format, page);
    return tag;
}

std::string MakeDisplayTime(const wxString& page, std::optional<RdsDelay> delay)
{
    if (IsBlankPage(page))
        return "0";
    return std::string(1, delay ? delay->PdDigit() : ' ');
}

// A text in the codes it goes out as, with the frame bytes among those codes blanked.
wxString ToFrameText(const wxString& text, TextCharset charset)
{
    return BlankPcsFrameBytes(ToWireCharacters(text, charset));
}
}

std::string PcsFrame::Encode() const
{
    std::string frame;
    frame.reserve(tag.size() + payload.size() + 3);
    frame.push_back(kPcsFrameStart);
    frame += tag;
    frame.push_back(kPcsFrameSeparator);
    frame += payload;
    frame.push_back(kPcsFrameEnd);
    return frame;
}

std::vector<PcsFrame> BuildPcsElectronicsFrames(const wxString& ps, const wxString& rt,
                                                bool split, std::optional<RdsDelay> delay,
                                                TextCharset charset)
{
    const PsPages pages = BuildPsPages(ToFrameText(ps, charset), split);

    std::vector<PcsFrame> frames;
    frames.reserve(kPcsFrameCount);
    // A receiver shows 64 characters at most: no more go out.
    frames.push_back({"RT", kPcsRadioTextPrefix +
                                ToEncoderBytes(ToFrameText(rt.Left(kRadioTextLength), charset)) +
                                kPcsRadioTextSuffix});
    for (int j = 0; j < kPsPageCount; ++j)
        frames.push_back({MakePageTag("PS%02d", j), ToEncoderBytes(pages[j])});
    for (int j = 0; j < kPsPageCount; ++j)
        frames.push_back({MakePageTag("PD%02d", j), MakeDisplayTime(pages[j], delay)});
    return frames;
}
