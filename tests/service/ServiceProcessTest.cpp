// telviod as its own process, with no display: its sends on a pseudo-terminal against what the
// engine sends for the same settings, a held port, the stop and reload signals, a refused
// configuration, and the service manager's notify protocol and watchdog on a socket of the
// test's own.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/encoder/EncoderLink.h"
#include "engine/platform/SerialPort.h"
#include "support/BuildDir.h"
#include "support/ChildProgram.h"
#include "support/PtyPair.h"
#include "support/StreamDrain.h"
#include "support/TempFolder.h"
#include "support/WholeFile.h"
#include "service/ServiceLog.h"

namespace
{
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Bytes from the encoder's side until count arrived or the time is up. The line hangs up
// whenever no process has the port open (between two sends), so a failed read waits a little.
std::string ReadBytes(int master, std::size_t count, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    std::string received;
    char buffer[4096];
    while (received.size() < count && Clock::now() < deadline)
    {
        pollfd readable{master, POLLIN, 0};
        if (poll(&readable, 1, 50) <= 0)
            continue;
        const ssize_t got = read(master, buffer, sizeof buffer);
        if (got > 0)
            received.append(buffer, static_cast<std::size_t>(got));
        else
            std::this_thread::sleep_for(20ms);
    }
    return received;
}

// The window's link through a sequence of sends: what each one puts on the line, with what the
// link remembers (the PIRA cache) carried from one send to the next as the window carries it.
class WindowLink
{
public:
    std::string Send(LinkSettings settings, const wxString& ps, const wxString& rt)
    {
        PtyPair pty;
        settings.portName = pty.SlavePath();
        m_link.Configure(settings);
        StreamDrain drain(pty);
        EXPECT_EQ(m_link.Send(ps, rt), SendOutcome::Sent);
        return drain.Finish();
    }

private:
    EncoderLink m_link;
};

// What the engine itself sends for these settings and texts.
std::string EngineBytes(const LinkSettings& settings, const wxString& ps, const wxString& rt)
{
    return WindowLink().Send(settings, ps, rt);
}

class ServiceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsOk());
        ASSERT_TRUE(m_pty.IsOpen());
        // The service refuses a port that another process (this test) holds open.
        m_pty.CloseSlave();
        m_config = m_folder / "telviod.conf";
        m_song = m_folder / "CurrentSong.txt";
    }

    void WriteConfig(const std::string& keys) { WriteConfig(m_pty.SlavePath(), keys); }

    void WriteConfig(const std::string& port, const std::string& keys)
    {
        std::ofstream(m_config, std::ios::trunc)
            << "comPort=" << port << "\nnowplaying=" << m_song << "\n" << keys;
    }

    void WriteSong(const std::string& title)
    {
        // Each version a second newer than the last, so that the monitor tells them apart.
        m_songVersion += 1;
        std::ofstream(m_song, std::ios::trunc) << title << "\n";
        const timespec when[2] = {{1700000000 + m_songVersion, 0}, {1700000000 + m_songVersion, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, m_song.c_str(), when, 0), 0);
    }

    // With withOwnPid, WATCHDOG_PID names the service's own process, as systemd sets it: a
    // shell puts its own process id there and then becomes the service.
    bool StartService(const std::vector<std::string>& environment = {}, bool withOwnPid = false)
    {
        std::vector<std::string> changes{"HOME=" + m_folder.Path(),
                                         "XDG_CONFIG_HOME=" + (m_folder / "config")};
        // Unless the test sets them, the service is not under a service manager.
        for (const char* name :
             {"JOURNAL_STREAM=", "NOTIFY_SOCKET=", "WATCHDOG_USEC=", "WATCHDOG_PID="})
        {
            bool set = false;
            for (const std::string& entry : environment)
                set = set || entry.rfind(name, 0) == 0;
            if (!set)
                changes.push_back(name);
        }
        changes.insert(changes.end(), environment.begin(), environment.end());
        std::vector<std::string> env = EnvironmentWith(changes);
        // Not set means absent, not empty: an empty WATCHDOG_PID names no process, which turns
        // a watchdog given by WATCHDOG_USEC alone off.
        env.erase(std::remove_if(env.begin(), env.end(),
                                 [](const std::string& entry) { return entry.back() == '='; }),
                  env.end());
        std::vector<std::string> command{TestBuildDir() + "/telviod", "--config=" + m_config,
                                         "--foreground"};
        if (withOwnPid)
            command.insert(command.begin(),
                           {"/bin/sh", "-c", "WATCHDOG_PID=$$ exec \"$0\" \"$@\""});
        return m_service.Start(command, env, true);
    }

    // Reads log lines until one holds the text; every line read is kept in m_logged.
    bool WaitForLog(const std::string& text, std::chrono::milliseconds timeout)
    {
        const auto deadline = Clock::now() + timeout;
        std::string line;
        while (Clock::now() < deadline)
        {
            if (!m_service.ReadLine(line, 100ms))
                continue;
            m_logged.push_back(line);
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    std::size_t CountLogged(const std::string& text) const
    {
        std::size_t count = 0;
        for (const std::string& line : m_logged)
            count += line.find(text) != std::string::npos;
        return count;
    }

    TempFolder m_folder;
    PtyPair m_pty;
    ChildProgram m_service;
    std::string m_config;
    std::string m_song;
    std::vector<std::string> m_logged;
    long m_songVersion = 0;
};

LinkSettings SettingsFor(EncoderProtocol protocol)
{
    LinkSettings settings;
    settings.protocol = protocol;
    return settings;
}

LinkSettings PcsSettings()
{
    return SettingsFor(EncoderProtocol::PcsElectronics);
}

// The stored number of a protocol (the window's choice index).
const char* StoredProtocol(EncoderProtocol protocol)
{
    return protocol == EncoderProtocol::Pira ? "1" : "0";
}

TEST_F(ServiceTest, FirstSendAndTitleChangeAreTheEnginesBytes)
{
    WriteConfig("ps=RADIO\nrt=Typed\nsendCurrent=1\nsendToPs=0\nprotocol=0\n");
    WriteSong("First song");
    ASSERT_TRUE(StartService());

    const std::string first = EngineBytes(PcsSettings(), "RADIO", "First song");
    EXPECT_EQ(ReadBytes(m_pty.MasterFd(), first.size(), 10s), first);
    ASSERT_TRUE(WaitForLog("Sent PS \"RADIO\", RT \"First song\"", 5s));

    // A control character in a title becomes a space before anything is sent or logged.
    WriteSong("Next\x07one");
    const std::string next = EngineBytes(PcsSettings(), "RADIO", "Next one");
    EXPECT_EQ(ReadBytes(m_pty.MasterFd(), next.size(), 10s), next);
    EXPECT_TRUE(WaitForLog("RT \"Next one\"", 5s));

    ::kill(m_service.Pid(), SIGTERM);
    EXPECT_EQ(m_service.ExitStatus(5s), 0);
}

// A title pushed over TCP to the service's listener goes out as a file's would, and a sender
// outside nowplayingallow is refused once in the log.
TEST_F(ServiceTest, TakesATitlePushedToItsListener)
{
    // A free TCP port on loopback.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
    close(probe);
    std::ofstream(m_config, std::ios::trunc)
        << "comPort=" << m_pty.SlavePath() << "\nnowplaying=listen:tcp:127.0.0.1:"
        << ntohs(address.sin_port)
        << "\nnowplayingallow=127.0.0.1\nps=RADIO\nrt=Typed\nsendCurrent=1\nprotocol=0\n";
    ASSERT_TRUE(StartService());
    const std::string texts = EngineBytes(PcsSettings(), "RADIO", "Typed");
    ASSERT_EQ(ReadBytes(m_pty.MasterFd(), texts.size(), 10s), texts);

    // Connects from the given loopback address, once the service listens, and sends.
    auto push = [&](const char* from, const std::string& bytes) {
        const auto deadline = Clock::now() + 10s;
        while (Clock::now() < deadline)
        {
            const int fd = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in local{};
            local.sin_family = AF_INET;
            inet_pton(AF_INET, from, &local.sin_addr);
            bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
            if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            {
                EXPECT_EQ(send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL),
                          static_cast<ssize_t>(bytes.size()));
                close(fd);
                return true;
            }
            close(fd);
            std::this_thread::sleep_for(20ms);  // the listener binds on its own thread
        }
        return false;
    };
    ASSERT_TRUE(push("127.0.0.2", "Intruder\n"));
    EXPECT_TRUE(WaitForLog("refused a line from 127.0.0.2", 10s));
    ASSERT_TRUE(push("127.0.0.1", "Pushed Artist - Pushed Title\r\n"));
    const std::string title = EngineBytes(PcsSettings(), "RADIO", "Pushed Artist - Pushed Title");
    EXPECT_EQ(ReadBytes(m_pty.MasterFd(), title.size(), 10s), title);
    EXPECT_TRUE(WaitForLog("RT \"Pushed Artist - Pushed Title\"", 5s));
    EXPECT_EQ(CountLogged("Intruder"), 0u);

    ::kill(m_service.Pid(), SIGTERM);
    EXPECT_EQ(m_service.ExitStatus(5s), 0);
}

// UECP from the service: the identity's frames, then the PS and the RT, as the engine makes them.
TEST_F(ServiceTest, UecpSendCarriesTheIdentityAsTheEngineDoes)
{
    WriteConfig("ps=RADIO\nrt=Typed\nsendCurrent=0\nprotocol=2\npi=C201\nms=1\n");
    ASSERT_TRUE(StartService());
    LinkSettings settings = SettingsFor(EncoderProtocol::Uecp);
    settings.identity.pi = 0xC201;
    settings.identity.ms = true;
    const std::string expected = EngineBytes(settings, "RADIO", "Typed");
    EXPECT_EQ(ReadBytes(m_pty.MasterFd(), expected.size(), 10s), expected);
    EXPECT_TRUE(WaitForLog("Sent PS \"RADIO\", RT \"Typed\"", 5s));
}

TEST_F(ServiceTest, JournalLinesCarryTheirPriority)
{
    WriteConfig("ps=RADIO\nrt=Typed\nsendCurrent=0\n");
    ASSERT_TRUE(StartService({"JOURNAL_STREAM=8:1234"}));
    EXPECT_TRUE(WaitForLog("<5>Started: port ", 5s));
    EXPECT_TRUE(WaitForLog("<6>Sent PS \"RADIO\", RT \"Typed\"", 10s));
}

// A status page's password is the station's secret: the journal names the page without it.
TEST_F(ServiceTest, StartLineNamesAWebSourceWithoutItsPassword)
{
    std::ofstream(m_config, std::ios::trunc)
        << "comPort=" << m_pty.SlavePath() << "\nps=RADIO\nrt=Typed\nsendCurrent=0\n"
        << "nowplaying=http://playout:s3cret@127.0.0.1:9/status.json#json:/title\n";
    ASSERT_TRUE(StartService());
    EXPECT_TRUE(WaitForLog("now-playing source http://127.0.0.1:9/status.json#json:/title, ", 5s));
    // The source's own line about the page it cannot reach names it the same way.
    EXPECT_TRUE(WaitForLog("http://127.0.0.1:9/status.json cannot be read", 10s));
    for (const std::string& line : m_logged)
        EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

TEST_F(ServiceTest, PortHeldAtStartIsTriedAgainAndTheTitleGoesOutOnceFree)
{
    WriteConfig("ps=RADIO\nrt=Typed\nsendCurrent=1\n");
    WriteSong("Held song");
    {
        SerialPort holder;
        ASSERT_TRUE(holder.Open(m_pty.SlavePath()));
        ASSERT_TRUE(StartService());
        ASSERT_TRUE(WaitForLog("is in use by another program", 5s));
        EXPECT_EQ(CountLogged("; \"Held song\" will be sent again"), 1u);
        // Retries after 1 s and 2 s more: none of them is logged again.
        std::this_thread::sleep_for(3500ms);
    }
    const std::string expected = EngineBytes(PcsSettings(), "RADIO", "Held song");
    EXPECT_EQ(ReadBytes(m_pty.MasterFd(), expected.size(), 15s), expected);
    ASSERT_TRUE(WaitForLog("Sending works again: sent PS \"RADIO\", RT \"Held song\"", 5s));
    EXPECT_EQ(CountLogged("Send failed"), 1u);
    EXPECT_EQ(m_logged.size(), 3u) << "started, failed once, recovered";
}

TEST_F(ServiceTest, StopSignalEndsASendInProgressAndFreesThePort)
{
    WriteConfig("ps=RADIO\nrt=Typed\nsendCurrent=0\nprotocol=0\n");
    ASSERT_TRUE(StartService());
    // A PCS-Electronics send of the whole PS table lasts a few seconds: its first bytes are
    // its first tenth at most.
    const std::size_t read = ReadBytes(m_pty.MasterFd(), 200, 5s).size();
    ASSERT_GE(read, 200u);
    ::kill(m_service.Pid(), SIGTERM);
    EXPECT_EQ(m_service.ExitStatus(2500ms), 0) << "the send in progress did not end in time";
    const std::string whole = EngineBytes(PcsSettings(), "RADIO", "Typed");
    EXPECT_LT(read + ReadBytes(m_pty.MasterFd(), whole.size(), 500ms).size(), whole.size())
        << "the send was over before the signal: nothing was cut short";
    EXPECT_TRUE(WaitForLog("Stopping", 1s));
    EXPECT_EQ(CountLogged("Send failed"), 0u);
    SerialPort next;
    EXPECT_TRUE(next.Open(m_pty.SlavePath())) << "port or lock file still held";
}

// Several encoders each send on a thread of their own: the stop signal must end every one of
// them, not only the one it happened to interrupt, and free every port.
TEST_F(ServiceTest, StopSignalEndsTheSendsToEveryEncoderInTime)
{
    PtyPair second;
    ASSERT_TRUE(second.IsOpen());
    second.CloseSlave();
    std::ofstream(m_config, std::ios::trunc)
        << "comPort=" << m_pty.SlavePath() << ";" << second.SlavePath() << "\nnowplaying="
        << m_song << "\nps=RADIO\nrt=Typed\nsendCurrent=0\nprotocol=0\n";
    ASSERT_TRUE(StartService());
    ASSERT_GE(ReadBytes(m_pty.MasterFd(), 200, 5s).size(), 200u);
    ASSERT_GE(ReadBytes(second.MasterFd(), 200, 5s).size(), 200u);
    ::kill(m_service.Pid(), SIGTERM);
    EXPECT_EQ(m_service.ExitStatus(2500ms), 0) << "a send in progress did not end in time";
    EXPECT_TRUE(WaitForLog("Stopping", 1s));
    EXPECT_EQ(CountLogged("Send failed"), 0u);
    for (const PtyPair* pty : {&m_pty, &second})
    {
        SerialPort next;
        EXPECT_TRUE(next.Open(pty->SlavePath())) << pty->SlavePath() << " still held";
    }
}

TEST_F(ServiceTest, ReloadSendsChangedTextsAndKeepsTheOldOnesOnABadFile)
{
    WriteConfig("ps=RADIO\nrt=Morning\nsendCurrent=0\n");
    ASSERT_TRUE(StartService());
    ASSERT_TRUE(WaitForLog("Sent PS \"RADIO\", RT \"Morning\"", 10s));

    WriteConfig("ps=RADIO\nrt=Evening\nsendCurrent=0\n");
    ::kill(m_service.Pid(), SIGHUP);
    EXPECT_TRUE(WaitForLog("Sent PS \"RADIO\", RT \"Evening\"", 10s));

    WriteConfig("ps=RADIO\nrt=Night\nsendCurrent=0\nprotocol=7\n");
    ::kill(m_service.Pid(), SIGHUP);
    EXPECT_TRUE(WaitForLog("Configuration not reloaded, the old one stays: protocol in " +
                               m_config,
                           5s));
    EXPECT_FALSE(WaitForLog("Night", 1500ms));
    EXPECT_EQ(m_service.ExitStatus(0ms), -1) << "still running";
}

// Messages take turns with the title on the service's own poll, a reload puts the new ones on
// air, and the as-run record has each text that went out.
TEST_F(ServiceTest, MessagesTakeTurnsAndAReloadChangesThem)
{
    const std::string record = m_folder / "asrun.tsv";
    const std::string keys = "ps=RADIO\nsendCurrent=1\nprotocol=1\nrotatetitle=1\n"
                             "asrunlog=" + record + "\n";
    WriteConfig(keys + "message1=Call 555 1234\nmessage1seconds=1\n");
    WriteSong("First song");
    ASSERT_TRUE(StartService());
    ASSERT_TRUE(WaitForLog("RT \"First song\"", 10s));
    ASSERT_TRUE(WaitForLog("RT \"Call 555 1234\"", 10s));
    ASSERT_TRUE(WaitForLog("RT \"First song\"", 10s)) << "the title's turn again";

    WriteConfig(keys + "message1=Win tickets now\nmessage1seconds=1\n");
    ::kill(m_service.Pid(), SIGHUP);
    EXPECT_TRUE(WaitForLog("RT \"Win tickets now\"", 10s));

    // With no message left the title stays on air.
    WriteConfig(keys);
    ::kill(m_service.Pid(), SIGHUP);
    EXPECT_TRUE(WaitForLog("RT \"First song\"", 10s));
    ::kill(m_service.Pid(), SIGTERM);
    EXPECT_EQ(m_service.ExitStatus(5s), 0);

    const std::string lines = ReadWholeFile(record);
    EXPECT_EQ(lines.rfind("time\tencoder\tps\trt\trtplus\n", 0), 0u) << lines;
    for (const char* text : {"\tRADIO\tFirst song\t\n", "\tRADIO\tCall 555 1234\t\n",
                             "\tRADIO\tWin tickets now\t\n"})
        EXPECT_NE(lines.find(m_pty.SlavePath() + text), std::string::npos) << text << lines;
}

// A reload that changes where or how the encoder is reached: the next title goes to the new
// port, in the new protocol, byte for byte what the window's link sends after the same change.
struct LinkChange
{
    const char* name;
    EncoderProtocol before;
    EncoderProtocol after;
    bool newPort;
};

void PrintTo(const LinkChange& c, std::ostream* out)
{
    *out << c.name;
}

class ReloadLinkTest : public ServiceTest, public testing::WithParamInterface<LinkChange>
{
};

TEST_P(ReloadLinkTest, NextTitleGoesOutAsTheWindowWouldSendIt)
{
    const LinkChange& c = GetParam();
    PtyPair other;
    ASSERT_TRUE(other.IsOpen());
    other.CloseSlave();
    PtyPair& next = c.newPort ? other : m_pty;
    const std::string texts = "ps=RADIO\nrt=Typed\nsendCurrent=1\nsendToPs=0\n";

    WriteConfig(texts + "protocol=" + StoredProtocol(c.before) + "\n");
    WriteSong("First song");
    ASSERT_TRUE(StartService());
    WindowLink window;
    const std::string first = window.Send(SettingsFor(c.before), "RADIO", "First song");
    EXPECT_EQ(ReadBytes(m_pty.MasterFd(), first.size(), 10s), first);
    ASSERT_TRUE(WaitForLog("RT \"First song\"", 5s));

    WriteConfig(next.SlavePath(), texts + "protocol=" + StoredProtocol(c.after) + "\n");
    ::kill(m_service.Pid(), SIGHUP);
    ASSERT_TRUE(WaitForLog("Configuration reloaded", 5s));
    WriteSong("Second song");
    const std::string second = window.Send(SettingsFor(c.after), "RADIO", "Second song");
    EXPECT_EQ(ReadBytes(next.MasterFd(), second.size(), 10s), second);
    ASSERT_TRUE(WaitForLog("RT \"Second song\"", 5s));
    if (c.newPort)
    {
        EXPECT_EQ(ReadBytes(m_pty.MasterFd(), 1, 500ms), "") << "the old port was written to";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReloadLinkTest,
    testing::Values(
        // PIRA remembers what the encoder was told: the window's link keeps that memory
        // across a change of port, and so must the service.
        LinkChange{"PiraToAnotherPort", EncoderProtocol::Pira, EncoderProtocol::Pira, true},
        LinkChange{"PcsToAnotherPort", EncoderProtocol::PcsElectronics,
                   EncoderProtocol::PcsElectronics, true},
        LinkChange{"PcsToPira", EncoderProtocol::PcsElectronics, EncoderProtocol::Pira, false},
        LinkChange{"PiraToPcs", EncoderProtocol::Pira, EncoderProtocol::PcsElectronics, false}),
    [](const testing::TestParamInfo<LinkChange>& info) { return info.param.name; });

struct BadConfiguration
{
    const char* name;
    const char* contents;  // null: no file at all
    const char* message;   // the start of what standard error says
};

void PrintTo(const BadConfiguration& c, std::ostream* out)
{
    *out << c.name;
}

class BadConfigurationTest : public ServiceTest,
                             public testing::WithParamInterface<BadConfiguration>
{
};

TEST_P(BadConfigurationTest, EndsWithTheConfigurationStatusAndNamesKeyAndFile)
{
    const BadConfiguration& c = GetParam();
    if (c.contents)
        std::ofstream(m_config) << c.contents;
    ASSERT_TRUE(StartService());
    std::string line;
    ASSERT_TRUE(m_service.ReadLine(line, 5s));
    EXPECT_EQ(line.rfind(std::string("telviod: ") + c.message, 0), 0u) << line;
    EXPECT_NE(line.find(m_config), std::string::npos) << line;
    EXPECT_EQ(m_service.ExitStatus(5s), 78);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadConfigurationTest,
    testing::Values(
        BadConfiguration{"Missing", nullptr, "cannot read the configuration file"},
        BadConfiguration{"UnknownProtocol", "comPort=/dev/ttyS0\nnowplaying=/x\nprotocol=4\n",
                         "protocol in"},
        BadConfiguration{"BadIdentity", "comPort=/dev/ttyS0\nnowplaying=/x\npty=40\n",
                         "pty in"},
        BadConfiguration{"BadUecpAddress", "comPort=/dev/ttyS0\nnowplaying=/x\nuecpsite=1024\n",
                         "uecpsite in"},
        BadConfiguration{"UnknownCharset", "comPort=/dev/ttyS0\nnowplaying=/x\ncharset=koi8\n",
                         "charset in"},
        BadConfiguration{"NoPort", "nowplaying=/x\n", "comPort is not set in"},
        // No host under the test's own HOME, and no file named.
        BadConfiguration{"NoNowPlaying", "comPort=/dev/ttyS0\n", "nowplaying is not set in"},
        // A filter that does not compile would let adverts on air.
        BadConfiguration{"BadSkipExpression",
                         "comPort=/dev/ttyS0\nnowplaying=/x\nfeedskip2=(unclosed\n",
                         "The setting feedskip2 cannot be used"}),
    [](const testing::TestParamInfo<BadConfiguration>& info) { return info.param.name; });

// No byte that a terminal takes as a command: C0 but the line's end, DEL, and C1 (as UTF-8).
bool HoldsTerminalControls(const std::string& line)
{
    for (std::size_t i = 0; i < line.size(); ++i)
    {
        const unsigned char byte = static_cast<unsigned char>(line[i]);
        if (byte < 0x20 || byte == 0x7F)
            return true;
        if (byte == 0xC2 && i + 1 < line.size() &&
            static_cast<unsigned char>(line[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(line[i + 1]) <= 0x9F)
            return true;
    }
    return false;
}

TEST(ServiceLogLine, ControlCharactersOfEveryKindBecomeSpaces)
{
    const wxString message = wxString::FromUTF8("Title \x1B[2J\xC2\x9B" "31m\xC2\x9D" "0;x\x07 \x7F"
                                                "Canci\xC3\xB3n\xC2\xA0!");
    const std::string line = MakeLogLine(message);
    EXPECT_FALSE(HoldsTerminalControls(line)) << line;
    EXPECT_EQ(line, "Title  [2J 31m 0;x   Canci\xC3\xB3n\xC2\xA0!");
}

// A value of the file's choosing is quoted in the start-up error, which goes to a terminal.
TEST_F(ServiceTest, StartUpErrorQuotesNoControlCharacters)
{
    std::ofstream(m_config) << "comPort=/dev/ttyS0\nnowplaying=/x\n"
                               "charset=\x1B]0;owned\x07\xC2\x9B" "31m\xC2\x9D" "2;t\xC2\x9C\n";
    ASSERT_TRUE(StartService());
    std::string line;
    ASSERT_TRUE(m_service.ReadLine(line, 5s));
    EXPECT_EQ(line.rfind("telviod: charset in", 0), 0u) << line;
    EXPECT_NE(line.find("owned"), std::string::npos) << line;
    EXPECT_FALSE(HoldsTerminalControls(line)) << line;
    EXPECT_EQ(m_service.ExitStatus(5s), 78);
}

// The service manager's side of the notify protocol: a datagram socket the service writes to.
class NotifySocket
{
public:
    explicit NotifySocket(const std::string& path) : m_path(path)
    {
        m_fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        m_bound = bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~NotifySocket() { close(m_fd); }

    bool IsBound() const { return m_bound; }

    // Datagrams until one holds the text, or the time is up; all of them in received.
    bool WaitFor(const std::string& text, std::chrono::milliseconds timeout)
    {
        const auto deadline = Clock::now() + timeout;
        while (Clock::now() < deadline)
        {
            pollfd readable{m_fd, POLLIN, 0};
            if (poll(&readable, 1, 100) <= 0)
                continue;
            char buffer[4096];
            const ssize_t got = recv(m_fd, buffer, sizeof buffer, 0);
            if (got <= 0)
                continue;
            received.emplace_back(buffer, static_cast<std::size_t>(got));
            receivedAt.push_back(Clock::now());
            if (received.back().find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    std::vector<std::string> received;
    std::vector<Clock::time_point> receivedAt;

private:
    std::string m_path;
    int m_fd = -1;
    bool m_bound = false;
};

TEST_F(ServiceTest, TellsTheServiceManagerReadyStatusAndStopping)
{
    WriteConfig("ps=RADIO\nrt=Typed\nsendCurrent=0\n");
    NotifySocket manager(m_folder / "notify");
    ASSERT_TRUE(manager.IsBound());
    ASSERT_TRUE(StartService({"NOTIFY_SOCKET=" + (m_folder / "notify")}));

    EXPECT_TRUE(manager.WaitFor("READY=1", 5s));
    EXPECT_TRUE(manager.WaitFor("STATUS=Sent PS \"RADIO\", RT \"Typed\"", 10s));
    ::kill(m_service.Pid(), SIGTERM);
    EXPECT_TRUE(manager.WaitFor("STOPPING=1", 5s));
    EXPECT_EQ(m_service.ExitStatus(5s), 0);
}

// "systemctl reload" waits from RELOADING=1 to READY=1: the first carries the monotonic clock's
// time, the second comes once the new texts went out.
TEST_F(ServiceTest, ReloadIsWrappedInReloadingAndReady)
{
    WriteConfig("ps=RADIO\nrt=Morning\nsendCurrent=0\nprotocol=1\n");
    NotifySocket manager(m_folder / "notify");
    ASSERT_TRUE(manager.IsBound());
    ASSERT_TRUE(StartService({"NOTIFY_SOCKET=" + (m_folder / "notify")}));
    ASSERT_TRUE(manager.WaitFor("STATUS=Sent PS \"RADIO\", RT \"Morning\"", 10s));

    WriteConfig("ps=RADIO\nrt=Evening\nsendCurrent=0\nprotocol=1\n");
    timespec before{};
    clock_gettime(CLOCK_MONOTONIC, &before);
    ::kill(m_service.Pid(), SIGHUP);
    ASSERT_TRUE(manager.WaitFor("RELOADING=1", 5s));
    const std::string reloading = manager.received.back();
    const std::size_t at = reloading.find("\nMONOTONIC_USEC=");
    ASSERT_NE(at, std::string::npos) << reloading;
    const long long usec = std::stoll(reloading.substr(at + 16));
    const long long beforeUsec = before.tv_sec * 1000000LL + before.tv_nsec / 1000;
    EXPECT_GE(usec, beforeUsec);
    EXPECT_LT(usec - beforeUsec, 5000000LL);

    const std::size_t reloadingIndex = manager.received.size();
    ASSERT_TRUE(manager.WaitFor("READY=1", 10s));
    bool sentBeforeReady = false;
    for (std::size_t i = reloadingIndex; i + 1 < manager.received.size(); ++i)
        sentBeforeReady = sentBeforeReady ||
                          manager.received[i].find("RT \"Evening\"") != std::string::npos;
    EXPECT_TRUE(sentBeforeReady) << "ready before the new texts went out";

    // A file that is refused: the old configuration stays, and the reload is over all the same.
    WriteConfig("ps=RADIO\nrt=Night\nsendCurrent=0\nprotocol=7\n");
    ::kill(m_service.Pid(), SIGHUP);
    ASSERT_TRUE(manager.WaitFor("RELOADING=1", 5s));
    EXPECT_TRUE(manager.WaitFor("READY=1", 5s));
}

// A storm of reload signals folds into a few reloads, and a stop signal after it still ends the
// run in time (the pipe that wakes the loop may be full; the stop is not lost).
TEST_F(ServiceTest, StopAfterAStormOfReloadsEndsTheRunInTime)
{
    WriteConfig("ps=RADIO\nrt=Typed\nsendCurrent=0\nprotocol=1\n");
    ASSERT_TRUE(StartService());
    ASSERT_TRUE(WaitForLog("Sent PS \"RADIO\"", 10s));
    // Its lines are read meanwhile, so that a full output pipe never holds it up.
    std::vector<std::string> lines;
    std::thread reader([&] {
        std::string line;
        while (m_service.ReadLine(line, 10s))
        {
            lines.push_back(line);
            if (line.find("Stopping") != std::string::npos)
                break;
        }
    });
    // Signals as fast as the kernel takes them, for a second (the folding itself, with more
    // signals than the pipe holds, is SignalPipeTest's).
    const auto stormEnd = Clock::now() + 1s;
    std::size_t signals = 0;
    while (Clock::now() < stormEnd)
    {
        ::kill(m_service.Pid(), SIGHUP);
        ++signals;
    }
    ::kill(m_service.Pid(), SIGTERM);
    EXPECT_EQ(m_service.ExitStatus(2500ms), 0) << "the stop signal was lost or came too late";
    reader.join();
    const auto reloads = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("Configuration reloaded") != std::string::npos;
    });
    EXPECT_LT(static_cast<std::size_t>(reloads), signals) << "the reloads were not folded";
    EXPECT_FALSE(lines.empty() || lines.back().find("Stopping") == std::string::npos);
}

// The watchdog as systemd sets it from the unit's WatchdogSec: WATCHDOG_USEC, and WATCHDOG_PID
// when it names the process. The service keeps it fed while idle, and stays silent when the
// watchdog is off or belongs to another process (a child that inherited the environment).
struct WatchdogSetting
{
    const char* name;
    const char* usec;  // null: no WATCHDOG_USEC
    const char* pid;   // null: none; "own": the service's process
    bool fed;
};

void PrintTo(const WatchdogSetting& c, std::ostream* out)
{
    *out << c.name;
}

class WatchdogTest : public ServiceTest, public testing::WithParamInterface<WatchdogSetting>
{
};

constexpr auto kWatchdogPeriod = 800ms;

TEST_P(WatchdogTest, FedAtLeastEveryHalfPeriodOnlyWhenItIsOn)
{
    const WatchdogSetting& c = GetParam();
    WriteConfig("ps=RADIO\nrt=Typed\nsendCurrent=0\n");
    NotifySocket manager(m_folder / "notify");
    ASSERT_TRUE(manager.IsBound());
    std::vector<std::string> environment{"NOTIFY_SOCKET=" + (m_folder / "notify")};
    if (c.usec)
        environment.push_back(std::string("WATCHDOG_USEC=") + c.usec);
    const bool ownPid = c.pid && std::string(c.pid) == "own";
    if (c.pid && !ownPid)
        environment.push_back(std::string("WATCHDOG_PID=") + c.pid);
    ASSERT_TRUE(StartService(environment, ownPid));

    // Idle: the first send (it holds the loop for seconds) is over.
    ASSERT_TRUE(manager.WaitFor("STATUS=Sent PS", 10s));
    const std::size_t idleFrom = manager.received.size();
    manager.WaitFor("no such datagram", 6 * kWatchdogPeriod);
    std::vector<Clock::time_point> feeds;
    for (std::size_t i = idleFrom; i < manager.received.size(); ++i)
        if (manager.received[i].find("WATCHDOG=1") != std::string::npos)
            feeds.push_back(manager.receivedAt[i]);

    if (!c.fed)
    {
        EXPECT_TRUE(feeds.empty()) << feeds.size() << " WATCHDOG=1 while the watchdog is off";
        return;
    }
    // Fed every half period: about 12 times in 6 periods. A gap of a whole period is what
    // makes systemd end the service.
    EXPECT_GE(feeds.size(), 8u);
    for (std::size_t i = 1; i < feeds.size(); ++i)
        EXPECT_LT(feeds[i] - feeds[i - 1], kWatchdogPeriod) << "gap before feed " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WatchdogTest,
    testing::Values(WatchdogSetting{"PeriodOnly", "800000", nullptr, true},
                    WatchdogSetting{"PeriodAndOwnPid", "800000", "own", true},
                    WatchdogSetting{"AnotherProcessPid", "800000", "1", false},
                    WatchdogSetting{"NoPeriod", nullptr, nullptr, false}),
    [](const testing::TestParamInfo<WatchdogSetting>& info) { return info.param.name; });
}
