#pragma once

#include <string>
#include <vector>

#include <wx/string.h>

constexpr int kPcsFrameCount = 183;

// The bytes that open a frame, part its tag from its payload, and close it.
inline constexpr char kPcsFrameStart = '\x00';
inline constexpr char kPcsFrameSeparator = '\x01';
inline constexpr char kPcsFrameEnd = '\x02';

// One PCS-Electronics message: 0x00, tag, 0x01, payload, 0x02.
struct PcsFrame
{
    std::string tag;
    std::string payload;

    std::string Encode() const;
};

// The whole text set of one send, in line order: the RT frame, PS00..PS90, PD00..PD90.
// A non-blank page's display time is the first character of the delay text (the byte 0x00 when
// nothing is selected); a blank page's is "0". Frame bytes inside the texts become spaces.
std::vector<PcsFrame> BuildPcsElectronicsFrames(const wxString& ps, const wxString& rt,
                                                bool split, const wxString& delayText);
