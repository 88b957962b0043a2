// The enable rules of the main window's controls, without a window: the six states the window
// can be in, and the controls the rules must leave alone.
#include <gtest/gtest.h>

#include <ostream>

#include "ui/ControlIds.h"
#include "ui/ControlRules.h"

namespace
{
constexpr EnableRule On = EnableRule::Enabled;
constexpr EnableRule Off = EnableRule::Disabled;

struct StateCase
{
    const char* name;
    WindowMode mode;
    EnableRule psText;
    EnableRule rtText;
    EnableRule sendPs;
    EnableRule sendRt;
    EnableRule staticText;
    EnableRule protocolAndPort;
};

void PrintTo(const StateCase& state, std::ostream* out)
{
    *out << state.name;
}

// Connecting starts the poll timer, so "polling" and "connected" go together in every state.
WindowMode Mode(bool connected, bool songMode, bool songToPs)
{
    WindowMode mode;
    mode.polling = connected;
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
    EXPECT_EQ(state.psText, GetEnableRule(ID_PS_TEXT, state.mode));
    EXPECT_EQ(state.rtText, GetEnableRule(ID_RT_TEXT, state.mode));
    EXPECT_EQ(state.sendPs, GetEnableRule(ID_SEND_PS, state.mode));
    EXPECT_EQ(state.sendRt, GetEnableRule(ID_SEND_RT, state.mode));
    EXPECT_EQ(state.staticText, GetEnableRule(ID_STATIC_TEXT, state.mode));
    EXPECT_EQ(state.protocolAndPort, GetEnableRule(ID_PROTOCOL, state.mode));
    EXPECT_EQ(state.protocolAndPort, GetEnableRule(ID_COM_PORT, state.mode));
}

// The "Connect" button changes only its label; the PS mode buttons, the song-field pair, the
// check box and "Test connection" stay as they are in every state.
TEST_P(ControlRulesByState, UnruledControlsAreLeftAlone)
{
    const StateCase& state = GetParam();
    const int untouched[] = {ID_CONNECT,         ID_SCROLL_PS,   ID_SPLIT_PS,
                             ID_SEND_TO_PS,      ID_SEND_TO_RT,  ID_SEND_CURRENT,
                             ID_TEST_CONNECTION, ID_HIDE_WINDOW, ID_LANGUAGE_FIRST, -1};
    for (int id : untouched)
    {
        SCOPED_TRACE(id);
        EXPECT_EQ(EnableRule::Untouched, GetEnableRule(id, state.mode));
    }
}

INSTANTIATE_TEST_SUITE_P(SixStates, ControlRulesByState, testing::ValuesIn(s_states),
                         [](const testing::TestParamInfo<StateCase>& info) {
                             return std::string(info.param.name);
                         });

// The "Send" buttons follow the connected flag and the port box follows the timer; should
// they ever part (a failed start of the timer), each rule must keep to its own input.
TEST(ControlRulesInputs, SendFollowsConnectedAndPortFollowsPolling)
{
    WindowMode connectedOnly;
    connectedOnly.connected = true;
    EXPECT_EQ(On, GetEnableRule(ID_SEND_PS, connectedOnly));
    EXPECT_EQ(On, GetEnableRule(ID_COM_PORT, connectedOnly));

    WindowMode pollingOnly;
    pollingOnly.polling = true;
    EXPECT_EQ(Off, GetEnableRule(ID_SEND_RT, pollingOnly));
    EXPECT_EQ(Off, GetEnableRule(ID_PROTOCOL, pollingOnly));
}
}
