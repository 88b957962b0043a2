#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/sstream.h>

#include "engine/encoder/PiraCommands.h"
#include "engine/encoder/UecpCommands.h"
#include "engine/settings/Settings.h"
#include "engine/settings/StationKeys.h"

namespace
{
using Lines = std::vector<std::string>;

StationIdentity FullIdentity()
{
    StationIdentity identity;
    identity.pi = 0xC201;
    identity.pty = 10;
    identity.ptyn = "Jazz";
    identity.tp = true;
    identity.ta = false;
    identity.ms = true;
    identity.di = 9;
    return identity;
}

// Builds one PIRA send and notes every line as written: the lines that went out.
Lines SendPira(const StationIdentity& identity, PiraCache& cache)
{
    Lines sent;
    for (const PiraLine& line : BuildPiraCommandLines("PS", "RT", true, RdsDelay::FromSeconds(1),
                                                      cache, TextCharset::Latin1, false,
                                                      std::nullopt, identity))
    {
        sent.push_back(line.bytes);
        RecordSent(line, cache);
    }
    return sent;
}

// The identity leads the first send, is left out while unchanged, and a changed field goes
// out alone; an unset field never goes out.
TEST(PiraIdentityTest, SentOnceThenAgainOnlyWhenChanged)
{
    PiraCache cache;
    EXPECT_EQ(SendPira(FullIdentity(), cache),
              (Lines{"PI=C201\r", "PTY=10\r", "PTYN=Jazz\r", "TP=1\r", "TA=0\r", "MS=1\r", "DI=9\r",
                     "LABPER=1\r", "DPS1MOD=2\r", "DPS1=PS\r", "RT1=RT\r"}));
    EXPECT_EQ(SendPira(FullIdentity(), cache), (Lines{"DPS1=PS\r", "RT1=RT\r"}));

    StationIdentity changed = FullIdentity();
    changed.ta = true;
    changed.ptyn.reset();  // no longer set: nothing is said about it
    EXPECT_EQ(SendPira(changed, cache), (Lines{"TA=1\r", "DPS1=PS\r", "RT1=RT\r"}));

    // A new connection forgets what was told.
    cache.identitySent = StationIdentity();
    EXPECT_EQ(SendPira(changed, cache).size(), 6u + 2u);
}

TEST(PiraIdentityTest, NoIdentityKeepsTheLinesAsTheyWere)
{
    PiraCache cache;
    EXPECT_EQ(SendPira({}, cache), (Lines{"LABPER=1\r", "DPS1MOD=2\r", "DPS1=PS\r", "RT1=RT\r"}));
}

TEST(PiraIdentityTest, PtynLineBreaksBlanked)
{
    PiraCache cache;
    StationIdentity identity;
    identity.ptyn = "A\rB";
    EXPECT_EQ(SendPira(identity, cache).front(), "PTYN=A B\r");
}

// The message element a frame carries, its stuffing undone.
std::string Element(const UecpMessage& message)
{
    const std::string body = UnstuffUecpBytes(message.frame.substr(1, message.frame.size() - 2))
                                 .value_or(std::string(6, '\0'));
    return body.substr(4, body.size() - 6);
}

// The element codes of a UECP send's frames, in order.
std::vector<int> ElementCodes(const std::vector<UecpMessage>& messages)
{
    std::vector<int> codes;
    for (const UecpMessage& message : messages)
        codes.push_back(static_cast<unsigned char>(Element(message)[0]));
    return codes;
}

// A RadioText element's A/B flag: bit 0 of its configuration byte.
int RtFlag(const UecpMessage& message)
{
    return Element(message)[4] & 0x01;
}

std::vector<UecpMessage> SendUecp(const wxString& rt, const StationIdentity& identity,
                                  const UecpSettings& settings, UecpCache& cache)
{
    std::vector<UecpMessage> messages =
        BuildUecpMessages("RADIO ONE", rt, true, identity, settings, cache);
    for (const UecpMessage& message : messages)
        RecordSent(message, cache);
    return messages;
}

TEST(UecpMessagesTest, IdentityOnceThenPsAndRtWithTheirFlag)
{
    UecpSettings settings;
    UecpCache cache;
    auto messages = SendUecp("One", FullIdentity(), settings, cache);
    EXPECT_EQ(ElementCodes(messages),
              (std::vector<int>{0x01, 0x07, 0x3E, 0x03, 0x05, 0x04, 0x02, 0x0A}));
    // The first page of the split PS, and the RT with flag A; numbered 1 to 8.
    EXPECT_EQ(Element(messages[6]).substr(3), "RADIO   ");
    EXPECT_EQ(RtFlag(messages[7]), 0);
    EXPECT_EQ(messages.front().sequence, 1);
    EXPECT_EQ(messages.back().sequence, 8);

    messages = SendUecp("One", FullIdentity(), settings, cache);
    EXPECT_EQ(ElementCodes(messages), (std::vector<int>{0x02, 0x0A}));
    EXPECT_EQ(RtFlag(messages.back()), 0) << "the same text keeps its flag";

    messages = SendUecp("Two", FullIdentity(), settings, cache);
    EXPECT_EQ(RtFlag(messages.back()), 1) << "a new text flips it";
    messages = SendUecp("Three", FullIdentity(), settings, cache);
    EXPECT_EQ(RtFlag(messages.back()), 0);
    EXPECT_EQ(messages.back().sequence, 14);
}

TEST(UecpMessagesTest, TaAndTpTravelTogetherAndSequenceWrapsPastZero)
{
    UecpSettings settings;
    UecpCache cache;
    cache.lastSequence = 254;
    StationIdentity identity;
    identity.tp = true;
    auto messages = SendUecp("x", identity, settings, cache);
    ASSERT_EQ(ElementCodes(messages), (std::vector<int>{0x03, 0x02, 0x0A}));
    EXPECT_EQ(Element(messages[0]), std::string("\x03\x00\x00\x02", 4));
    EXPECT_EQ(messages[0].sequence, 255);
    EXPECT_EQ(messages[1].sequence, 1);

    identity.ta = true;
    messages = SendUecp("x", identity, settings, cache);
    ASSERT_EQ(ElementCodes(messages), (std::vector<int>{0x03, 0x02, 0x0A}));
    EXPECT_EQ(Element(messages[0])[3], '\x03');

    settings.countSequence = false;
    for (const UecpMessage& message : SendUecp("x", identity, settings, cache))
        EXPECT_EQ(message.sequence, 0);
}

std::unique_ptr<wxFileConfig> StoreOf(const char* text)
{
    wxStringInputStream in(wxString::FromUTF8(text));
    return std::make_unique<wxFileConfig>(in);
}

TEST(StationKeysTest, ReadsGoodValuesAndNamesBadOnes)
{
    auto store = StoreOf("pi=c201\npty=10\nptyn=Jazz\ntp=1\nms=0\ndi=9\n"
                         "uecpsite=1023\nuecpencoder=7\nuecpsequence=0\nuecpdataset=2\n"
                         "uecppsn=3\nuecpack=1\nuecpbaud=19200\n");
    SettingsReading reading = ReadSettingsAndProblems(*store);
    EXPECT_TRUE(reading.problems.empty());
    const StationIdentity& identity = reading.settings.identity;
    const UecpSettings& uecp = reading.settings.uecp;
    EXPECT_EQ(identity.pi, 0xC201);
    EXPECT_EQ(identity.pty, 10);
    EXPECT_EQ(identity.ptyn, wxString("Jazz"));
    EXPECT_EQ(identity.tp, true);
    EXPECT_EQ(identity.ta, std::nullopt) << "an absent key is never sent";
    EXPECT_EQ(identity.ms, false);
    EXPECT_EQ(identity.di, 9);
    EXPECT_EQ(uecp.address.Word(), (1023 << 6) | 7);
    EXPECT_FALSE(uecp.countSequence);
    EXPECT_EQ(uecp.target.dataSet, 2);
    EXPECT_EQ(uecp.target.service, 3);
    EXPECT_TRUE(uecp.acknowledgements);
    EXPECT_EQ(uecp.baudRate, 19200u);

    auto bad = StoreOf("pi=C2O1\npty=32\nptyn=NINECHARS\ntp=yes\ndi=16\nuecpsite=1024\n"
                       "uecpencoder=-1\n");
    reading = ReadSettingsAndProblems(*bad);
    const std::vector<SettingProblem>& problems = reading.problems;
    std::vector<wxString> keys;
    for (const SettingProblem& problem : problems)
        keys.push_back(problem.key);
    EXPECT_EQ(keys, (std::vector<wxString>{"pi", "pty", "ptyn", "tp", "di", "uecpsite",
                                           "uecpencoder"}));
    EXPECT_EQ(identity, StationIdentity()) << "bad values keep the defaults";
    EXPECT_EQ(uecp.address.Word(), 0);
    EXPECT_EQ(DescribeSettingProblemInFile(problems[1], "/etc/telvio/telviod.conf"),
              "pty in /etc/telvio/telviod.conf must be a number from 0 to 31, not \"32\"");
}

TEST(StationKeysTest, WritingRemovesTheKeysOfUnsetFields)
{
    auto store = StoreOf("pi=C201\nta=1\nptyn=Old\n");
    StationIdentity identity;
    identity.pi = 0x1234;
    identity.ms = true;
    ASSERT_TRUE(WriteIdentity(*store, identity));
    EXPECT_EQ(store->Read("pi", wxString()), "1234");
    EXPECT_EQ(store->Read("ms", wxString()), "1");
    EXPECT_FALSE(store->HasEntry("ta"));
    EXPECT_FALSE(store->HasEntry("ptyn"));
    EXPECT_FALSE(store->HasEntry("pty"));
}
}
