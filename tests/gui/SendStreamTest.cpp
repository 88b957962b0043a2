// What reaches the encoder, byte for byte, when the main window sends: both protocols on a real
// pseudo-terminal. The pause is replaced by a reader, so every line or frame is seen on its own
// and must have been written whole before its pause.
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <termios.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "SendTestSupport.h"
#include "platform/Pause.h"
#include "platform/SerialPort.h"
#include "support/GuiTestSupport.h"

namespace
{
using namespace std::string_literals;

constexpr unsigned long kPiraPauseMs = 500;
constexpr unsigned long kPcsPauseMs = 10;
constexpr std::size_t kPcsFrames = 183;
constexpr std::size_t kPcsBytesBesideRt = 2103;

// What the sender wrote between its pauses, as the stand-in pause read it.
struct PauseLog
{
    PtyPair* pty = nullptr;
    char terminator = '\r';  // the last byte of a line or frame
    std::vector<unsigned long> pauses;
    std::vector<std::string> pieces;
    bool starved = false;  // a pause found nothing to read; later ones do not wait again
};

PauseLog* s_log = nullptr;

// Instead of waiting, reads one line or frame up to its last byte, plus whatever else is already
// on the line: a sender that wrote ahead of its pauses shows up as a piece too long.
void ReadPieceInsteadOfPausing(unsigned long milliseconds)
{
    PauseLog& log = *s_log;
    log.pauses.push_back(milliseconds);
    std::string piece;
    while (!log.starved)
    {
        const std::string byte = log.pty->ReadExactly(1, 1000);
        if (byte.empty())
        {
            log.starved = true;
            break;
        }
        piece += byte;
        if (byte[0] == log.terminator)
            break;
    }
    piece += log.pty->ReadAvailable(2);
    log.pieces.push_back(piece);
}

void SkipPause(unsigned long)
{
}

std::string Frame(const std::string& tag, const std::string& payload)
{
    return "\0"s + tag + "\x01" + payload + "\x02";
}

std::string PageTag(const char* kind, std::size_t page)
{
    char tag[8];
    std::snprintf(tag, sizeof tag, "%s%02zu", kind, page);
    return tag;
}

// A whole PCS-Electronics send: the leading pages and display times given, every later page
// blank and shown for no time.
std::vector<std::string> ExpectedPcsFrames(const std::string& rt,
                                           const std::vector<std::string>& pages,
                                           const std::string& times)
{
    std::vector<std::string> frames{Frame("RT", "  " + rt + "\r\r\r")};
    for (std::size_t j = 0; j < 91; ++j)
        frames.push_back(Frame(PageTag("PS", j), j < pages.size() ? pages[j] : "        "));
    for (std::size_t j = 0; j < 91; ++j)
        frames.push_back(Frame(PageTag("PD", j), std::string(1, j < times.size() ? times[j] : '0')));
    return frames;
}

// Cuts a PCS-Electronics stream after each end byte.
std::vector<std::string> SplitFrames(const std::string& stream)
{
    std::vector<std::string> frames;
    std::size_t start = 0;
    for (std::size_t end = stream.find('\x02'); end != std::string::npos;
         end = stream.find('\x02', start))
    {
        frames.push_back(stream.substr(start, end + 1 - start));
        start = end + 1;
    }
    if (start < stream.size())
        frames.push_back(stream.substr(start));
    return frames;
}

class SendStreamTest : public FrameOnPtyTest
{
protected:
    void SetUp() override
    {
        FrameOnPtyTest::SetUp();
        if (HasFatalFailure())
            return;
        m_log.pty = &m_pty;
        s_log = &m_log;
        m_realPause = SetPauseFunction(ReadPieceInsteadOfPausing);
    }

    void TearDown() override
    {
        SetPauseFunction(m_realPause);
        s_log = nullptr;
        GuiTest::TearDown();
    }

    void UseProtocol(int protocol)
    {
        SelectProtocol(m_frame, protocol);
        m_log.terminator = protocol == kPira ? '\r' : '\x02';
    }

    // What SendRds put on the line, one piece per pause; anything written after the last pause
    // comes as one more piece.
    std::vector<std::string> Send(const std::string& ps, const std::string& rt, bool split)
    {
        return Collect([&] { m_frame->SendRds(FromUtf8(ps), FromUtf8(rt), split); });
    }

    std::vector<std::string> Collect(const std::function<void()>& send)
    {
        m_log.pauses.clear();
        m_log.pieces.clear();
        m_log.starved = false;
        send();
        std::vector<std::string> pieces = m_log.pieces;
        const std::string rest = m_pty.ReadAvailable(50);
        if (!rest.empty())
            pieces.push_back(rest);
        return pieces;
    }

    // A send that must stop at the port: the error box, and nothing on the line.
    void SendExpectingConfigurationFailure(bool split = true)
    {
        m_log.pauses.clear();
        ShownMessage shown;
        wxTEST_DIALOG(m_frame->SendRds("RADIO", "Song", split), ExpectMessageBox(shown, wxID_OK));
        EXPECT_TRUE(shown.shown);
        EXPECT_EQ(shown.message, "Could not configure the serial port");
        EXPECT_EQ(shown.caption, "Telvio");
        EXPECT_EQ(shown.style & (wxOK | wxICON_MASK), wxOK | wxICON_ERROR);
        EXPECT_EQ(m_pty.ReadAvailable(100), "");
        EXPECT_TRUE(m_log.pauses.empty());
    }

    PauseLog m_log;
    PauseFunction m_realPause = nullptr;
};

// ---- PIRA ----

struct PiraSend
{
    const char* delay;  // "" leaves the delay choice without a selection
    bool split;
    std::string ps;
    std::string rt;
    std::vector<std::string> lines;
};

struct PiraCase
{
    const char* name;
    std::vector<PiraSend> sends;  // in order, from a program that has sent nothing yet
};

void PrintTo(const PiraCase& c, std::ostream* os)
{
    *os << c.name;
}

class SendStreamPira : public SendStreamTest, public testing::WithParamInterface<PiraCase>
{
};

TEST_P(SendStreamPira, WritesExactlyTheseLines)
{
    UseProtocol(kPira);
    const std::vector<PiraSend>& sends = GetParam().sends;
    for (std::size_t i = 0; i < sends.size(); ++i)
    {
        SCOPED_TRACE("send " + std::to_string(i + 1));
        SelectDelay(m_frame, sends[i].delay);

        EXPECT_EQ(Send(sends[i].ps, sends[i].rt, sends[i].split), sends[i].lines);
        EXPECT_EQ(m_log.pauses, std::vector<unsigned long>(sends[i].lines.size(), kPiraPauseMs));
    }
}

const PiraSend kFirstSend{"5", true, "RADIO 1", "Song A",
                          {"LABPER=9\r", "DPS1MOD=2\r", "DPS1=RADIO 1\r", "RT1=Song A\r"}};

INSTANTIATE_TEST_SUITE_P(Cases, SendStreamPira, testing::Values(
    PiraCase{"FirstSendCarriesAllFourLines", {kFirstSend}},
    PiraCase{"FirstSendInScrollModeSetsModeOne",
             {{"5", false, "RADIO 1", "Song A",
               {"LABPER=9\r", "DPS1MOD=1\r", "DPS1=RADIO 1\r", "RT1=Song A\r"}}}},
    PiraCase{"UnchangedSecondSendCarriesOnlyTheTexts",
             {kFirstSend, {"5", true, "RADIO 1", "Song B", {"DPS1=RADIO 1\r", "RT1=Song B\r"}}}},
    PiraCase{"DelayFiveToSevenGivesTwelve",
             {kFirstSend,
              {"7", true, "RADIO 1", "Song B",
               {"LABPER=12\r", "DPS1=RADIO 1\r", "RT1=Song B\r"}}}},
    PiraCase{"SplitToScrollAddsModeOne",
             {kFirstSend,
              {"5", false, "RADIO 1", "Song B",
               {"DPS1MOD=1\r", "DPS1=RADIO 1\r", "RT1=Song B\r"}}}},
    PiraCase{"DelayBackToAnEarlierValueIsAChange",
             {{"1", true, "P", "R", {"LABPER=1\r", "DPS1MOD=2\r", "DPS1=P\r", "RT1=R\r"}},
              {"2", true, "P", "R", {"LABPER=3\r", "DPS1=P\r", "RT1=R\r"}},
              {"1", true, "P", "R", {"LABPER=1\r", "DPS1=P\r", "RT1=R\r"}}}},
    PiraCase{"NoDelaySelectedGivesPeriodZero",
             {{"", true, "P", "R", {"LABPER=0\r", "DPS1MOD=2\r", "DPS1=P\r", "RT1=R\r"}}}},
    PiraCase{"EmptyTextsGiveEmptyCommands",
             {{"5", true, "", "", {"LABPER=9\r", "DPS1MOD=2\r", "DPS1=\r", "RT1=\r"}}}},
    PiraCase{"LongPsGoesOutWhole",
             {{"5", true, "THE VERY LONG NAME OF A STATION", "R",
               {"LABPER=9\r", "DPS1MOD=2\r", "DPS1=THE VERY LONG NAME OF A STATION\r",
                "RT1=R\r"}}}},
    PiraCase{"CharactersGoOutAsOneByteEach",
             {{"5", true, "Café", "50 € \x01\x02" "end",
               {"LABPER=9\r", "DPS1MOD=2\r", "DPS1=Caf\xe9\r", "RT1=50 ? \x01\x02" "end\r"}}}},
    // A song title comes from audio file tags: a line break in it must not start a command.
    PiraCase{"LineBreaksInTitlesCannotAddACommand",
             {{"5", true, "A\rLABPER=99", "x\ny\r\nRT1=z",
               {"LABPER=9\r", "DPS1MOD=2\r", "DPS1=A LABPER=99\r", "RT1=x y  RT1=z\r"}}}}),
    [](const testing::TestParamInfo<PiraCase>& info) { return std::string(info.param.name); });

TEST_F(SendStreamTest, SendButtonsSendThePsAndTheRtTogether)
{
    UseProtocol(kPira);
    dynamic_cast<wxTextCtrl*>(m_frame->FindWindow(ID_PS_TEXT))->ChangeValue("RADIO");
    dynamic_cast<wxTextCtrl*>(m_frame->FindWindow(ID_RT_TEXT))->ChangeValue("Song");
    dynamic_cast<wxRadioButton*>(m_frame->FindWindow(ID_SCROLL_PS))->SetValue(true);

    EXPECT_EQ(Collect([&] { ClickButton(m_frame, ID_SEND_PS); }),
              (std::vector<std::string>{"LABPER=9\r", "DPS1MOD=1\r", "DPS1=RADIO\r", "RT1=Song\r"}));
    EXPECT_EQ(Collect([&] { ClickButton(m_frame, ID_SEND_RT); }),
              (std::vector<std::string>{"DPS1=RADIO\r", "RT1=Song\r"}));
}

TEST_F(SendStreamTest, PiraCachesOutliveReconnectsAndTheOtherProtocol)
{
    UseProtocol(kPira);
    Send("RADIO", "Song", true);
    ClickButton(m_frame, ID_CONNECT);
    ASSERT_TRUE(MainFrameTestAccess::Connected(*m_frame));
    ClickButton(m_frame, ID_CONNECT);
    ASSERT_FALSE(MainFrameTestAccess::Connected(*m_frame));
    UseProtocol(kPcsElectronics);
    EXPECT_EQ(Send("RADIO", "Song", true).size(), kPcsFrames);

    UseProtocol(kPira);
    EXPECT_EQ(Send("RADIO", "Song", true),
              (std::vector<std::string>{"DPS1=RADIO\r", "RT1=Song\r"}));
}

TEST_F(SendStreamTest, FailedConfigurationLeavesThePiraCachesAlone)
{
    UseProtocol(kPira);
    const wxString missing = m_home + "/no-such-port";

    SetPortName(m_frame, missing);
    SendExpectingConfigurationFailure();
    SetPortName(m_frame, m_pty.SlavePath());
    EXPECT_EQ(Send("P", "R", true),
              (std::vector<std::string>{"LABPER=9\r", "DPS1MOD=2\r", "DPS1=P\r", "RT1=R\r"}));

    // Changed settings that never reached the encoder are still changes at the next send.
    SelectDelay(m_frame, "7");
    SetPortName(m_frame, missing);
    SendExpectingConfigurationFailure(false);
    SetPortName(m_frame, m_pty.SlavePath());
    EXPECT_EQ(Send("P", "R", false),
              (std::vector<std::string>{"LABPER=12\r", "DPS1MOD=1\r", "DPS1=P\r", "RT1=R\r"}));
}

// ---- PCS-Electronics ----

struct PcsCase
{
    const char* name;
    const char* delay;  // "" leaves the delay choice without a selection
    bool split;
    std::string ps;
    std::string rt;
    std::string rtBytes;             // the RadioText as it goes out
    std::vector<std::string> pages;  // the leading pages; all later ones are blank
    std::string times;               // display times of the leading pages; later ones "0"
};

void PrintTo(const PcsCase& c, std::ostream* os)
{
    *os << c.name;
}

class SendStreamPcs : public SendStreamTest, public testing::WithParamInterface<PcsCase>
{
};

TEST_P(SendStreamPcs, WritesExactlyTheseFrames)
{
    const PcsCase& c = GetParam();
    UseProtocol(kPcsElectronics);
    SelectDelay(m_frame, c.delay);

    const std::vector<std::string> frames = Send(c.ps, c.rt, c.split);

    const std::vector<std::string> expected = ExpectedPcsFrames(c.rtBytes, c.pages, c.times);
    ASSERT_EQ(frames.size(), kPcsFrames);
    for (std::size_t i = 0; i < kPcsFrames; ++i)
        EXPECT_EQ(frames[i], expected[i]) << "frame " << i;
    std::size_t total = 0;
    for (const std::string& frame : frames)
        total += frame.size();
    EXPECT_EQ(total, c.rtBytes.size() + kPcsBytesBesideRt);
    EXPECT_EQ(m_log.pauses, std::vector<unsigned long>(kPcsFrames, kPcsPauseMs));
}

INSTANTIATE_TEST_SUITE_P(Cases, SendStreamPcs, testing::Values(
    PcsCase{"SplitPagesCarryTheDelay", "4", true, "RADIO ONE FM-STEREO", "Now playing: Song",
            "Now playing: Song", {"RADIO   ", "ONE FM  ", "STEREO  "}, "444"},
    PcsCase{"EmptyTextsStillSendAllFrames", "5", true, "", "", "", {}, ""},
    PcsCase{"ScrollBlankPagesInTheMiddleShowForNoTime", "3", false, "AB         CD", "x", "x",
            {"AB      ", "B       ", "        ", "        ", "       C", "      CD"}, "330033"},
    PcsCase{"CharactersGoOutAsOneByteEach", "4", false, "Café", "50 € only", "50 ? only",
            {"Caf\xe9    "}, "4"},
    // A zero byte would open a new frame inside the PD frame: a space goes out instead.
    PcsCase{"NoDelaySelectedSendsASpace", "", false, "Hi", "x", "x", {"Hi      "}, " "},
    // A song title comes from audio file tags: its bytes must not open, split or close a frame.
    PcsCase{"FrameBytesInTitlesBecomeSpaces", "2", false, "A\x02\x00" "B"s, "X\x00\x01\x02" "Y"s,
            "X   Y", {"A  B    "}, "2"},
    PcsCase{"FrameBytesInTitlesSplitWordsLikeSpaces", "2", true, "A\x02\x00" "B"s, "", "",
            {"A B     "}, "2"}),
    [](const testing::TestParamInfo<PcsCase>& info) { return std::string(info.param.name); });

TEST_F(SendStreamTest, RadioTextLongerThanThePtyBufferGoesOutWhole)
{
    SetPauseFunction(SkipPause);
    UseProtocol(kPcsElectronics);
    std::string rt;
    for (int i = 0; rt.size() < 30000; ++i)
        rt += std::to_string(i) + ' ';

    StreamDrain drain(m_pty);
    m_frame->SendRds("RADIO", FromUtf8(rt), true);
    const std::string stream = drain.Finish();

    EXPECT_EQ(stream.size(), rt.size() + kPcsBytesBesideRt);
    const std::vector<std::string> frames = SplitFrames(stream);
    ASSERT_EQ(frames.size(), kPcsFrames);
    EXPECT_EQ(frames[0], Frame("RT", "  " + rt + "\r\r\r"));
    EXPECT_EQ(frames[1], Frame("PS00", "RADIO   "));
}

// ---- Both ----

TEST_F(SendStreamTest, NoProtocolSelectedSendsNothingAndShowsNothing)
{
    SelectProtocol(m_frame, wxNOT_FOUND);

    m_frame->SendRds("RADIO", "Song", true);

    EXPECT_EQ(m_pty.ReadAvailable(200), "");
    EXPECT_TRUE(m_log.pauses.empty());
    EXPECT_EQ(MainFrameTestAccess::Link(*m_frame).GetPiraCache().lastDelaySent, -1);
    EXPECT_EQ(MainFrameTestAccess::Link(*m_frame).GetPiraCache().lastSplitSent, -1);
}

struct LineCase
{
    const char* name;
    int protocol;
    unsigned baudRate;
};

void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

class SendStreamLine : public SendStreamTest, public testing::WithParamInterface<LineCase>
{
};

TEST_P(SendStreamLine, SetsTheProtocolsRateAndRawEightNoneOne)
{
    UseProtocol(GetParam().protocol);
    ASSERT_NE(m_pty.SlaveLineSettings().outputSpeed, GetParam().baudRate);

    ASSERT_FALSE(Send("RADIO", "Song", true).empty());

    const TtyLineSettings line = m_pty.SlaveLineSettings();
    ASSERT_TRUE(line.valid);
    EXPECT_EQ(line.outputSpeed, GetParam().baudRate);
    EXPECT_EQ(line.inputSpeed, GetParam().baudRate);
    EXPECT_EQ(line.cflag & CSIZE, static_cast<unsigned>(CS8));
    EXPECT_EQ(line.cflag & (PARENB | CSTOPB), 0u);
    EXPECT_EQ(line.iflag & INPCK, 0u);
    EXPECT_EQ(line.oflag & OPOST, 0u);
}

INSTANTIATE_TEST_SUITE_P(Protocols, SendStreamLine, testing::Values(
    LineCase{"PcsElectronicsAt14400", kPcsElectronics, 14400},
    LineCase{"PiraAt2400", kPira, 2400}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

enum class PortFault
{
    Missing,
    PlainFile,
    HeldElsewhere
};

struct FailureCase
{
    const char* name;
    PortFault fault;
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class SendStreamFailure : public SendStreamTest, public testing::WithParamInterface<FailureCase>
{
};

TEST_P(SendStreamFailure, ShowsTheErrorAndWritesNothing)
{
    for (const int protocol : {kPcsElectronics, kPira})
    {
        SCOPED_TRACE(protocol == kPira ? "Pira" : "Pcs-Electronics");
        UseProtocol(protocol);
        const wxString path = m_home + "/port";
        SerialPort holder;
        switch (GetParam().fault)
        {
        case PortFault::Missing:
            SetPortName(m_frame, path);
            break;
        case PortFault::PlainFile:
            wxFFile(path, "w").Close();
            SetPortName(m_frame, path);
            break;
        case PortFault::HeldElsewhere:
            ASSERT_TRUE(holder.Open(m_pty.SlavePath()));
            break;
        }

        SendExpectingConfigurationFailure();

        if (GetParam().fault == PortFault::Missing)
        {
            EXPECT_FALSE(wxFileExists(path));
        }
        if (GetParam().fault == PortFault::PlainFile)
        {
            EXPECT_EQ(wxFileName::GetSize(path).GetValue(), 0u);
            wxRemoveFile(path);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, SendStreamFailure, testing::Values(
    FailureCase{"MissingDevice", PortFault::Missing},
    FailureCase{"PlainFile", PortFault::PlainFile},
    FailureCase{"PortHeldElsewhere", PortFault::HeldElsewhere}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });
}
