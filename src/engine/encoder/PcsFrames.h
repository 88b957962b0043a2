#pragma once

#include <optional>
#include <string>
#include <vector>

#include <wx/string.h>

#include "engine/encoder/PsPages.h"
#include "engine/encoder/RdsCharset.h"
#include "engine/encoder/RdsDelay.h"

// One RT frame, then a PS frame and a PD (display time) frame for each page.
constexpr int kPcsFrameCount = 1 + kPsPageCount + kPsPageCount;

// The bytes that open a frame, part its tag from its payload, and close it.
inline constexpr char kPcsFrameStart = '\x00';
inline constexpr char kPcsFrameSeparator = '\x01';
inline constexpr char kPcsFrameEnd = '\x02';

// The encoder's RadioText field: two spaces lead the text and three carriage returns end it,
// which is how it tells a complete RadioText from one still arriving.
inline constexpr char kPcsRadioTextPrefix[] = "  ";
inline constexpr char kPcsRadioTextSuffix[] = "\r\r\r";

// One PCS-Electronics message: 0x00, tag, 0x01, payload, 0x02.
struct PcsFrame
{
    std::string tag;
    std::string payload;

    std::string Encode() const;
};

// The whole text set of one send, in line order: the RT frame, PS00..PS90, PD00..PD90.
// A non-blank page's display time is the delay's digit, a blank page's is "0". With no delay
// selected a non-blank page's time is a space: a zero byte there would open a new frame.
// The texts go out in the character set given; frame bytes inside them (after conversion)
// become spaces.
std::vector<PcsFrame> BuildPcsElectronicsFrames(const wxString& ps, const wxString& rt,
                                                bool split, std::optional<RdsDelay> delay,
                                                TextCharset charset = TextCharset::Latin1);
