// The enable rules of the main window's controls, without a window: the eight states the window
// can be in.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/station/ControlRules.h"

namespace
{
constexpr bool On = true;
constexpr bool Off = false;

struct StateCase
{
    const char* name;
    WindowMode mode;
    bool psText;
    bool rtText;
    bool sendPs;
    bool sendRt;
    bool staticText;
    bool protocolAndPort;
};

void PrintTo(const StateCase& state, std::ostream* out)
{
    *out << state.name;
}

WindowMode Mode(bool connected, bool songMode, bool songToPs)
{
    WindowMode mode;
    mode.connected = connected;
    mode.songMode = songMode;
    mode.songToPs = songToPs;
    return mode;
}

// clang-format off
const StateCase s_states[] = {
    //  name                      mode                     PS box RT box PS Send RT Send static proto/port
    {"DisconnectedSongOff",       Mode(false, false, false), On,  On,  Off, Off, Off, On},
    {"DisconnectedSongOffToPs",   Mode(false, false, true),  On,  On,  Off, Off, Off, On},
    {"DisconnectedSongToPs",      Mode(false, true, true),   Off, On,  Off, Off, On,  On},
    {"DisconnectedSongToRt",      Mode(false, true, false),  On,  Off, Off, Off, On,  On},
    {"ConnectedSongOff",          Mode(true, false, false),  On,  On,  On,  On,  Off, Off},
    {"ConnectedSongOffToPs",      Mode(true, false, true),   On,  On,  On,  On,  Off, Off},
    {"ConnectedSongToPs",         Mode(true, true, true),    Off, On,  Off, On,  On,  Off},
    {"ConnectedSongToRt",         Mode(true, true, false),   On,  Off, On,  Off, On,  Off},
};
// clang-format on

class ControlRulesByState : public testing::TestWithParam<StateCase>
{
};

TEST_P(ControlRulesByState, EachRegisteredControlFollowsTheTable)
{
    const StateCase& state = GetParam();
    EXPECT_EQ(state.psText, IsControlEnabled(RuledControl::PsText, state.mode));
    EXPECT_EQ(state.rtText, IsControlEnabled(RuledControl::RtText, state.mode));
    EXPECT_EQ(state.sendPs, IsControlEnabled(RuledControl::SendPs, state.mode));
    EXPECT_EQ(state.sendRt, IsControlEnabled(RuledControl::SendRt, state.mode));
    EXPECT_EQ(state.staticText, IsControlEnabled(RuledControl::StaticText, state.mode));
    EXPECT_EQ(state.protocolAndPort, IsControlEnabled(RuledControl::Protocol, state.mode));
    EXPECT_EQ(state.protocolAndPort, IsControlEnabled(RuledControl::ComPort, state.mode));
}

INSTANTIATE_TEST_SUITE_P(EightStates, ControlRulesByState, testing::ValuesIn(s_states),
                         [](const testing::TestParamInfo<StateCase>& info) {
                             return std::string(info.param.name);
                         });
}
