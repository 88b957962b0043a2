#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "engine/config/RunConfiguration.h"
#include "engine/encoder/EncoderLink.h"
#include "engine/feed/FeedSkip.h"
#include "engine/feed/FeedText.h"
#include "engine/feed/NetworkNowPlayingSource.h"
#include "engine/feed/NowPlayingMonitor.h"
#include "engine/station/AsRunLog.h"
#include "engine/station/RtRotation.h"

// The link's one state. "Busy" means a song send is in progress: its box may be open, and the
// event loop that runs under a box must not start another tick or a new connection.
enum class ConnectionState
{
    Disconnected,
    Connected,         // the now-playing file is watched and polled
    ConnectedBusy,     // connected, and a song send is in progress
    DisconnectedBusy,  // disconnected while a song send was still in progress
};

// The controls' values that a song tick looks at, as they are at the tick.
struct SongTickInput
{
    bool sendCurrent = false;  // "Send the current song"
    bool toPs = false;         // the title goes to the PS, else to the RT
    wxString ps;
    wxString rt;
    wxString staticText;       // sent instead of an empty title
};

// A title that a song tick decided to send, and the whole transmission that carries it.
struct SongSend
{
    wxString title;
    bool hasTitle = true;  // false: the texts alone, with no title yet
    bool toPs = false;
    wxString ps;
    wxString rt;
    bool attended = true;  // a failure is shown in a box; else it is logged and retried
    std::optional<RtPlusTags> rtTags;  // the RT+ items, when the title goes to the RT
    // The listed encoders it goes to, empty for all: a retry goes only to those that missed it.
    std::vector<wxString> onlyTo;
    // A scheduled message on air instead of the title's place: its number (from 1) and text;
    // 0 when the send carries no message. The title, if any, is then not what goes out anew.
    int messageNumber = 0;
    wxString message;
};

// What the status bar shows after a song send: a short text, and the whole reason of a failure
// for its tooltip (empty when there is none).
struct SongStatus
{
    wxString text;
    wxString detail;
};

// The system log's priorities (syslog's numbers) of the lines the station writes.
enum class StationLogPriority
{
    Error = 3,   // a send failed and will be tried again
    Notice = 5,  // the first send after a failure
    Info = 6,    // what went out
};

// Everything a song tick did, for its front end to show.
struct SongTickResult
{
    // The transmission the tick made; none: the tick sent nothing, and nothing changes on screen.
    std::optional<SongSend> send;
    SendOutcome outcome = SendOutcome::NothingToSend;
    // Empty text: the status stays as it is (a send cut short because the program stops).
    SongStatus status;
    // Attended, after a failure: the box's text (already shown when the front end gave a
    // showBox hook); empty otherwise.
    wxString box;
    // A line for the system log, empty for none: a failure once while it repeats, then the
    // recovery; what went out.
    wxString logLine;
    StationLogPriority logPriority = StationLogPriority::Info;
    // Warnings for the log that no send caused, each said once: the now-playing file cannot
    // be read (or can again), a line could not be matched against a feedskip expression. Also
    // on a tick that sent nothing.
    std::vector<wxString> warnings;
};

// What a tick asks of its front end while it runs.
struct SongTickHooks
{
    using Clock = std::chrono::steady_clock;
    // The times are read after the send (and after its box): a send can last seconds, and the
    // pause before a retry counts from its end.
    std::function<Clock::time_point()> now = [] { return Clock::now(); };
    std::function<wxDateTime()> wallTime = [] { return wxDateTime::Now(); };
    // A window: shows the title just before it goes out, and (attended) a failure's
    // box. Both run while the station is busy: the box's event loop may deliver more ticks,
    // and they are turned away.
    std::function<void(const SongSend& send)> showTitle;
    std::function<void(const wxString& box)> showBox;
};

// What a new configuration changed that the front end acts on.
struct ConfigureResult
{
    bool nowPlayingPathChanged = false;  // the front end watches the new file
};

// Who answers a failure: an operator in front of a window, or nobody (a service), whatever
// the configuration says.
enum class Attendance
{
    Operator,
    Nobody,
};

// Pauses between unattended retries of a title that would not go out: the first after a second,
// then twice as long each time, up to half a minute. A new title goes at once.
constexpr std::chrono::milliseconds kFirstRetryPause{1000};
constexpr std::chrono::milliseconds kLongestRetryPause{30000};

// What the station decides, for any front end: which protocol, which title goes where, when a
// failed title is tried again, what is logged and what a failure is called. A front end reads
// its input into the controller, calls it, and shows what comes back; it never decides itself.
class StationController
{
public:
    using Clock = std::chrono::steady_clock;

    explicit StationController(Attendance attendance = Attendance::Operator);
    ~StationController();
    StationController(const StationController&) = delete;
    StationController& operator=(const StationController&) = delete;

    // Takes the run's configuration: link settings, the now-playing file, the feed's format and
    // filter, whether failures are shown or retried. The first call sets up; a later one (a
    // reload) decides what the change sends: changed texts go out at the next tick of a
    // station with nobody to answer (a window sends its boxes when told), and RT+ turned off
    // while an item runs is switched off at once. Port, protocol and the rest serve from the
    // next send.
    ConfigureResult Configure(const RunConfiguration& run);

    // The run's choices, one by one (Configure sets them all). The now-playing source is named
    // like a port (NowPlayingSourceName): a file, a status page or a listener. A network source
    // runs while the station is connected.
    void SetNowPlayingPath(const wxString& path);
    const wxString& GetNowPlayingPath() const { return m_sourceName; }
    // Whether the source is a file, which the front end may watch for finished writes.
    bool IsNowPlayingFile() const { return !m_network; }
    // How network sources poll, whom listeners take lines from, which extra CA is trusted; a
    // running source starts again with them.
    void SetNowPlayingNetwork(const NowPlayingNetworkSettings& network);
    // Called on a network source's own thread after each line or log line it got: the front
    // end asks for a tick soon from its event loop (and must not tick from this call).
    void SetNowPlayingWake(std::function<void()> wake) { m_sourceWake = std::move(wake); }
    // The change watch saw the writer finish the file: the next tick reads it whatever its
    // times say.
    void NoteFinishedWrite() { m_monitor.NoteFinishedWrite(); }
    void SetUnattended(bool unattended) { m_unattended = unattended; }

    // How a now-playing line goes on air: artist and title, the format, the lines kept off the
    // air (compiled by the settings reader), RT+.
    void SetFeedFormat(const FeedFormat& format);
    bool IsUnattended() const { return m_unattended; }

    // Port, protocol, delay, PS mode and character set of the next connect or send.
    void SetLinkSettings(const LinkSettings& settings) { m_linkSettings = settings; }
    const LinkSettings& GetLinkSettings() const { return m_linkSettings; }

    ConnectionState GetState() const { return m_state; }
    bool IsConnected() const;
    bool IsBusy() const;

    enum class ConnectResult
    {
        Connected,
        Busy,           // a song send is still in progress: nothing done
        PortNotOpened,  // the state stays disconnected
    };
    // From a disconnected state: proves that the port opens, then starts watching the
    // now-playing file afresh (its current title goes out at the first tick).
    ConnectResult Connect();
    void Disconnect();

    // For a front end with nobody to answer (a service): connected at once, whether or not the
    // port opens now. The texts (or the current title) go out at the first tick, and a port
    // that will not open is tried again like any failed send, however long that takes.
    void ConnectUnattended();

    // The texts changed: the next tick sends them with the title on air, if any. Only a front
    // end that calls this sends texts unasked.
    void RequestTextsSend();

    // The messages that take turns with the title, and the title's time between them. A change
    // starts the rotation again at the title; a message on air then makes way for it at the
    // next tick.
    void SetMessages(const std::vector<ScheduledMessage>& messages, int rotateTitleSeconds);
    const std::vector<ScheduledMessage>& GetMessages() const { return m_rotation.GetMessages(); }
    int GetRotateTitleSeconds() const { return m_rotation.GetTitleSeconds(); }

    // How long until the station next has work that only time brings, for a front end that
    // sleeps until then (a service): an unattended retry or texts waiting, the next turn of the
    // rotation and the next minute when messages are scheduled, and the poll of a now-playing
    // file that no change watch follows (fileWatched false). Nothing when only an event can
    // bring work: a watched file's change, a network source's wake, a reload. Zero when a tick
    // is due now.
    std::optional<Clock::duration> NextDueIn(Clock::time_point now, const wxDateTime& wallTime,
                                             bool fileWatched) const;

    // True while a failure was logged and nothing has gone out since.
    bool HasFailureInForce() const { return !m_lastLogged.empty(); }

    // True when every listed port would do right now (CheckEncoderPort); else GetPortProblem
    // says why (the first that would not), GetPortChecks for each port.
    bool CanOpenPort();
    const PortProblem& GetPortProblem() const { return m_portProblem; }
    const std::vector<EncoderPortCheck>& GetPortChecks() const { return m_portChecks; }
    // Why the last send's port would not do; no problem when it opened.
    const PortProblem& GetSendProblem() const { return m_link.GetLastSendProblem(); }
    // How the last send went at each listed encoder.
    const SendReport& GetSendReport() const { return m_link.GetLastSendReport(); }

    // One whole transmission of typed texts in the chosen protocol (the only place that
    // chooses it); a typed RT carries no RT+ items.
    SendOutcome Send(const wxString& ps, const wxString& rt);
    // One transmission in the given protocol, whatever is chosen.
    SendOutcome SendInProtocol(EncoderProtocol protocol, const wxString& ps, const wxString& rt);
    // What the status bar says after such a send, which ended with outcome at wallTime: "Sent
    // at" or "Send failed at" its time (with several encoders, how many missed it), and the
    // whole reason of a failure. Empty when nothing went out and nothing failed.
    SongStatus DescribeSendResult(SendOutcome outcome, const wxDateTime& wallTime) const;

    // One song tick, whole: while connected and not busy, when the now-playing file has a new
    // version, texts wait to go out or an unattended retry is due, it decides what goes where,
    // sends it (busy meanwhile, and never after), and says what to show and log. An unattended
    // failure is logged once while it repeats and the text kept for a retry, which goes only
    // to the listed encoders that missed it. A send cut short because the program stops is no
    // failure: nothing is shown or logged, and the text stays owed.
    SongTickResult Tick(const SongTickInput& input, const SongTickHooks& hooks = {});

    // The PIRA cache, for looking at what the encoder was last told.
    const EncoderLink& GetLink() const { return m_link; }
    const NowPlayingMonitor& GetMonitor() const { return m_monitor; }

private:
    // Says once when the now-playing file cannot be read, and once when it can again; a
    // network source's own log lines.
    void NoteNowPlayingVisibility(bool following);
    // A new line from the source, as the monitor or the network source gives it.
    std::optional<wxString> TakeNowPlayingLine();
    void StartNetworkSource();
    void StopNetworkSource();
    // A new network source for the name and options (none for a file), running when connected.
    void MakeNetworkSource();
    // The texts with the title (or none: the typed texts and no title) where the input puts it.
    SongSend MakeTitleSend(const std::optional<FeedText>& title, const SongTickInput& input) const;
    std::optional<SongSend> DecideSongSend(const SongTickInput& input, Clock::time_point now,
                                           bool& freshTitle);
    // With messages scheduled: turns the tick's send (or none) into what the rotation puts on
    // air now.
    std::optional<SongSend> RotateSend(std::optional<SongSend> send, bool freshTitle,
                                       bool textsWerePending, const SongTickInput& input,
                                       Clock::time_point now, const wxDateTime& wallTime);
    bool RtPlusGoesOut() const;
    // Adds each encoder that took the last send to the as-run record.
    void RecordAsRun(const wxDateTime& wallTime, const wxString& ps, const wxString& rt,
                     const std::optional<RtPlusTags>& rtTags);
    SongTickResult FinishSongSend(SongSend send, SendOutcome outcome, Clock::time_point now,
                                  const wxDateTime& wallTime, bool wasFailing);
    void ScheduleRetry(Clock::time_point now);
    // The whole reason of the last send's failure, for a tooltip; several: each encoder's.
    wxString DescribeLastFailure(SendOutcome outcome, bool several) const;

    Attendance m_attendance;
    EncoderLink m_link;
    LinkSettings m_linkSettings;
    PortProblem m_portProblem;
    std::vector<EncoderPortCheck> m_portChecks;
    NowPlayingMonitor m_monitor;
    wxString m_sourceName;
    NowPlayingNetworkSettings m_networkSettings;
    std::unique_ptr<NetworkNowPlayingSource> m_network;  // none: the source is a file
    std::function<void()> m_sourceWake;
    ConnectionState m_state = ConnectionState::Disconnected;
    bool m_unattended = false;

    FeedFormat m_feedFormat;
    // The configuration last taken, to tell what a new one changes; none before the first.
    std::optional<RunConfiguration> m_configured;
    // Warnings gathered since the last tick (SongTickResult::warnings), and why the now-playing
    // file could not be read at the last look (0: it could).
    std::vector<wxString> m_warnings;
    int m_unseenError = 0;

    // Unattended: the text that has not gone out yet, and when it is tried again.
    std::optional<FeedText> m_pending;
    bool m_textsPending = false;      // the texts wait to go out (RequestTextsSend)
    std::optional<FeedText> m_onAir;  // the last title that went out
    Clock::time_point m_retryAt;
    std::chrono::milliseconds m_retryPause{0};
    wxString m_lastLogged;  // a failure repeated at each retry goes to the log once
    // Unattended, after a send that several encoders did not all take: those that still owe
    // the text waiting; empty: all.
    std::vector<wxString> m_owingEncoders;

    RtRotation m_rotation;
    bool m_turnsHeld = false;  // an operator was shown a failure: no turns until a send works
    AsRunLog m_asRun;
};
