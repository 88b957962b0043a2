#include "encoder/PcsFrames.h"

#include <cstdio>

#include "encoder/PsPages.h"
#include "encoder/TextBytes.h"

namespace
{
std::string MakePageTag(const char* format, int page)
{
    char tag[16];
    std::snprintf(tag, sizeof(tag), format, page);
    return tag;
}

std::string MakeDisplayTime(const wxString& page, const std::string& delayBytes)
{
    if (IsBlankPage(page))
        return "0";
    // No delay selected leaves the text empty; its terminating zero byte is what goes out.
    return std::string(1, delayBytes.empty() ? '\0' : delayBytes[0]);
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
                                                bool split, const wxString& delayText)
{
    const PsPages pages = BuildPsPages(BlankPcsFrameBytes(ps), split);
    const std::string delayBytes = ToEncoderBytes(delayText);

    std::vector<PcsFrame> frames;
    frames.reserve(kPcsFrameCount);
    frames.push_back({"RT", "  " + ToEncoderBytes(BlankPcsFrameBytes(rt)) + "\r\r\r"});
    for (int j = 0; j < kPsPageCount; ++j)
        frames.push_back({MakePageTag("PS%02d", j), ToEncoderBytes(pages[j])});
    for (int j = 0; j < kPsPageCount; ++j)
        frames.push_back({MakePageTag("PD%02d", j), MakeDisplayTime(pages[j], delayBytes)});
    return frames;
}
