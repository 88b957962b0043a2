#include "engine/settings/SettingKeys.h"

#include <algorithm>

#include <unistd.h>

#include "engine/encoder/EncoderProtocol.h"
#include "engine/encoder/RdsCharset.h"
#include "engine/encoder/RdsDelay.h"
#include "engine/encoder/StationIdentity.h"
#include "engine/encoder/UecpCommands.h"
#include "engine/feed/NowPlayingSourceName.h"
#include "engine/feed/SongTitle.h"
#include "engine/languages/HelpViewerChoice.h"
#include "engine/settings/Settings.h"

namespace
{
// A whole decimal number, as the toolkit's number reads take it; "1.5" and "" are none.
std::optional<long> ParseNumber(const wxString& text)
{
    long number = 0;
    if (!text.ToLong(&number))
        return std::nullopt;
    return number;
}

bool ParseBoolean(const wxString& text, bool& value)
{
    const std::optional<bool> parsed = ParseSettingBoolean(text);
    if (parsed)
        value = *parsed;
    return parsed.has_value();
}

template <typename T>
bool Assign(const std::optional<T>& parsed, T& value)
{
    if (parsed)
        value = *parsed;
    return parsed.has_value();
}

bool ParseDelay(const wxString& text, Settings& settings)
{
    const std::optional<long> index = ParseNumber(text);
    const std::optional<RdsDelay> delay = index ? RdsDelay::FromChoiceIndex(*index) : std::nullopt;
    if (delay)
        settings.delay = delay;
    return delay.has_value();
}

bool ParseProtocol(const wxString& text, Settings& settings)
{
    const std::optional<long> index = ParseNumber(text);
    const std::optional<EncoderProtocol> protocol =
        index ? ProtocolFromChoiceIndex(*index) : std::nullopt;
    if (protocol)
        settings.protocol = protocol;
    return protocol.has_value();
}

bool ParseLanguage(const wxString& text, Settings& settings)
{
    const std::optional<long> language = ParseNumber(text);
    if (language)
        settings.language = language;
    return language.has_value();
}

// Digits only, within the range: "+5", " 7" and "0x10" are none.
std::optional<long> ParseRange(const wxString& text, long lowest, long highest)
{
    long value = 0;
    if (text.empty() || !text.ToLong(&value) || value < lowest || value > highest)
        return std::nullopt;
    for (const wxUniChar c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    return value;
}

template <typename T>
bool AssignRange(const wxString& text, long lowest, long highest, T& value)
{
    const std::optional<long> parsed = ParseRange(text.Strip(wxString::both), lowest, highest);
    if (parsed)
        value = static_cast<T>(*parsed);
    return parsed.has_value();
}

template <typename T, typename U>
bool AssignOptional(const std::optional<T>& parsed, std::optional<U>& value)
{
    if (parsed)
        value = *parsed;
    return parsed.has_value();
}

bool ParseNowPlayingSource(const wxString& text, Settings& settings)
{
    if (!ParseNowPlayingSourceName(std::string(text.utf8_str())))
        return false;
    settings.nowPlaying = text;
    return true;
}

bool ParseAllowList(const wxString& text, Settings& settings)
{
    return Assign(ParseSenderAllowList(std::string(text.utf8_str())),
                  settings.nowPlayingNetwork.allow);
}

// A file that is there to be read; empty: none.
bool ParseCaFile(const wxString& text, Settings& settings)
{
    const wxString path = text.Strip(wxString::both);
    if (!path.empty() && access(path.fn_str(), R_OK) != 0)
        return false;
    settings.nowPlayingNetwork.caFile = path;
    return true;
}

const char* const s_booleanValues = "1 or 0 (also true or false, yes or no, on or off)";
}

const std::vector<SettingKey>& SettingKeys()
{
    using S = Settings;
    static const std::vector<SettingKey> s_keys{
        {"ps", "any text", "", SettingSource::Window, true,
         "The PS, the station name: up to eight characters a page.", SettingText::Expanded,
         [](const wxString& t, S& s) { return s.ps = t, true; }},
        {"delay", "0 to 8 (1 to 9 seconds)", "0", SettingSource::Window, true,
         "How long each PS page shows, as the position in the Delay choice: 0 for one second "
         "up to 8 for nine seconds.",
         SettingText::Expanded, ParseDelay},
        {"split", s_booleanValues, "1", SettingSource::Window, true,
         "1 for Split PS (word by word), 0 for Scroll PS.", SettingText::Expanded,
         [](const wxString& t, S& s) { return ParseBoolean(t, s.split); }},
        {"rt", "any text", "", SettingSource::Window, true,
         "The RadioText, up to 64 characters.", SettingText::Expanded,
         [](const wxString& t, S& s) { return s.rt = t, true; }},
        {"staticText", "any text", "", SettingSource::Window, true,
         "The text sent instead of a song when the now-playing file holds no title (or one a "
         "skip expression keeps off the air).",
         SettingText::Expanded, [](const wxString& t, S& s) { return s.staticText = t, true; }},
        {"sendCurrent", s_booleanValues, "0", SettingSource::Window, true,
         "1: the song on air is sent, each new title as soon as the now-playing file is "
         "written; 0: the typed texts only.",
         SettingText::Expanded,
         [](const wxString& t, S& s) { return ParseBoolean(t, s.sendCurrent); }},
        {"sendToPs", s_booleanValues, "0", SettingSource::Window, true,
         "1: the song goes to the PS; 0: it goes to the RadioText.", SettingText::Expanded,
         [](const wxString& t, S& s) { return ParseBoolean(t, s.sendToPs); }},
        {"comPort", "a port name, tcp://HOST:PORT, udp://HOST:PORT, or a ;-separated list of "
                    "them",
         "", SettingSource::Window, true,
         "The encoder's port as typed: COM1 to COM5 stand for /dev/ttyS0 to /dev/ttyS4, any "
         "other name is a device under /dev, a full path is used as it is. An encoder on the "
         "network is tcp://HOST:PORT or udp://HOST:PORT (an IPv6 address in brackets). Several "
         "encoders are listed separated by ; and each gets every send, all at the same time.",
         SettingText::Expanded, [](const wxString& t, S& s) { return s.comPort = t, true; }},
        {"protocol", "0 (PCS Electronics), 1 (PIRA) or 2 (UECP)", "0", SettingSource::Window, true,
         "The encoder's protocol: 0 for PCS-Electronics frames (14400 baud), 1 for PIRA command "
         "lines (2400 baud), 2 for UECP frames (uecpbaud, 9600 unless set). UECP has no dynamic "
         "PS: the PS sent is the first page of the chosen PS mode, and its texts always go in "
         "the RDS character set. The --protocol option wins for one run.",
         SettingText::Expanded, ParseProtocol},
        // The station's identity, from Station Identity: a field without its key is never
        // sent, so the encoder keeps its own value.
        {"pi", "four hex digits, such as C201", "", SettingSource::Window, true,
         "The Programme Identification code, sent over PIRA and UECP; absent: not sent.",
         SettingText::Expanded,
         [](const wxString& t, S& s) { return AssignOptional(ParsePi(t), s.identity.pi); }},
        {"pty", "a number from 0 to 31", "", SettingSource::Window, true,
         "The Programme Type, sent over PIRA and UECP; absent: not sent.", SettingText::Expanded,
         [](const wxString& t, S& s) { return AssignOptional(ParsePty(t), s.identity.pty); }},
        {"ptyn", "up to 8 characters", "", SettingSource::Window, true,
         "The Programme Type Name, sent over PIRA and UECP; absent: not sent.",
         SettingText::Expanded,
         [](const wxString& t, S& s) { return AssignOptional(ParsePtyn(t), s.identity.ptyn); }},
        {"tp", "0 or 1", "", SettingSource::Window, true,
         "Traffic Programme: 1 when the station carries traffic news; absent: not sent.",
         SettingText::Expanded,
         [](const wxString& t, S& s) { return AssignOptional(ParseFlag(t), s.identity.tp); }},
        {"ta", "0 or 1", "", SettingSource::Window, true,
         "Traffic Announcement: 1 while one is on air; absent: not sent.", SettingText::Expanded,
         [](const wxString& t, S& s) { return AssignOptional(ParseFlag(t), s.identity.ta); }},
        {"ms", "0 or 1", "", SettingSource::Window, true,
         "Music/Speech: 1 for music, 0 for speech; absent: not sent.", SettingText::Expanded,
         [](const wxString& t, S& s) { return AssignOptional(ParseFlag(t), s.identity.ms); }},
        {"di", "a number from 0 to 15", "", SettingSource::Window, true,
         "Decoder Information, as its four bits (1 stereo, 2 artificial head, 4 compressed, 8 "
         "dynamic PTY); absent: not sent.",
         SettingText::Expanded,
         [](const wxString& t, S& s) { return AssignOptional(ParseDi(t), s.identity.di); }},
        // The messages between songs, from the window's Messages dialog; the reader reads
        // them as a whole (ReadMessages), numbered from 1 without gaps.
        {"messageN", "any text", "", SettingSource::Window, true,
         "A message that takes turns with the title on air: message1, message2 and so on. "
         "While a song plays, the title stays on air for rotatetitle seconds, then each "
         "message active by the local clock for its own time, and round again; with no active "
         "message the title stays on air. The next keys, with the same number, say when and "
         "where it goes.",
         SettingText::Expanded, nullptr},
        {"messageNdays", "days such as mon-fri or sat,sun", "", SettingSource::Window, true,
         "The days of the week the message is active; absent: every day. A span of hours "
         "across midnight belongs to the day it starts.",
         SettingText::Expanded, nullptr},
        {"messageNhours", "spans such as 06:00-10:00, several with commas", "",
         SettingSource::Window, true,
         "The hours the message is active, by the local clock (22:00-02:00 runs across "
         "midnight); absent: all day.",
         SettingText::Expanded, nullptr},
        {"messageNseconds", "a number from 1 to 3600", "10", SettingSource::Window, true,
         "How long the message stays on air at each turn.", SettingText::Expanded, nullptr},
        {"messageNtarget", "rt or ps", "rt", SettingSource::Window, true,
         "Where the message goes: rt the RadioText, ps the PS.", SettingText::Expanded, nullptr},
        {"messageNinstead", s_booleanValues, "0", SettingSource::Window, true,
         "1: while the message is active the title stays off air and only the active messages "
         "take turns (overnight automation, for example).",
         SettingText::Expanded, nullptr},
        {"rotatetitle", "a number from 1 to 3600", "30", SettingSource::Window, true,
         "How long the title stays on air between messages, in seconds.", SettingText::Expanded,
         [](const wxString& t, S& s)
         { return AssignRange(t, 1, kLongestRotationSeconds, s.rotateTitleSeconds); }},
        {"lang", "a language number of the toolkit", "", SettingSource::Menu, false,
         "The language chosen in the Language menu, as the toolkit numbers it; absent: the "
         "system's language when a pack is installed for it, else English.",
         SettingText::Expanded, ParseLanguage},
        {"charset", "latin1 or rds", "latin1", SettingSource::Menu, true,
         "The character set of the texts sent, chosen in File, Character set: rds sends each "
         "character as its code in the RDS character table that receivers use (accents show "
         "right), a letter the table lacks as its base letter, anything else as ?; latin1 "
         "sends ISO-8859-1, for an encoder that converts it itself. A file without the key "
         "keeps latin1, as older versions sent; a new installation starts with rds and the "
         "settings file it creates holds it. The --charset option wins for one run.",
         SettingText::Expanded,
         [](const wxString& t, S& s) { return Assign(CharsetFromName(t), s.charset); },
         "rds"},
        {"nowplaying",
         "a file's path, an http:// or https:// address with an optional #json: or #xml: "
         "selector, listen:udp:HOST:PORT or listen:tcp:HOST:PORT",
         "", SettingSource::Hand, true,
         "Where now-playing lines come from, read instead of Aircue's CurrentSong.txt; with a "
         "source named, Aircue need not be installed. A file's path: its first line. An "
         "http:// or https:// address: a status page asked every nowplayingpoll seconds, its "
         "first line, or with #json:POINTER the text a JSON pointer names "
         "(#json:/icestats/source/title), with #xml:XPATH an XPath expression's text "
         "(#xml:string(/XML/TRACK/@TITLE)); #json:artist=POINTER,title=POINTER (or the same "
         "with xml:) takes both and joins them with titlesplit. listen:udp:HOST:PORT takes "
         "every datagram, listen:tcp:HOST:PORT every line of any connected client, from the "
         "senders nowplayingallow names (an IPv6 address in brackets). The --now-playing "
         "option wins for one run.",
         SettingText::Expanded, ParseNowPlayingSource},
        {"nowplayingpoll", "a number of seconds from 1 to 86400", "5", SettingSource::Hand, true,
         "How often an http:// or https:// now-playing source is asked for its page.",
         SettingText::Expanded,
         [](const wxString& t, S& s) {
             return AssignRange(t, 1, kLongestNowPlayingPollSeconds,
                                s.nowPlayingNetwork.pollSeconds);
         }},
        {"nowplayingallow", "IPv4 or IPv6 addresses or networks (ADDRESS/BITS), separated by "
                            "commas",
         kDefaultSenderAllowList, SettingSource::Hand, true,
         "Who may push lines to a listen:udp or listen:tcp now-playing source: a line from any "
         "other address is dropped, and said once per address in the log. 0.0.0.0/0,::/0 "
         "takes them from anyone.",
         SettingText::Expanded, ParseAllowList},
        {"nowplayingca", "the path of a readable file", "", SettingSource::Hand, true,
         "A file of CA certificates (PEM) trusted for an https:// now-playing source besides "
         "the system's own, for a playout server with a certificate of its own making.",
         SettingText::Expanded, ParseCaFile},
        {"unattended", s_booleanValues, "0", SettingSource::Hand, false,
         "1: a failed send of the current song opens no box; the status bar says when and why, "
         "a line goes to the system log, and the title is tried again after 1 s, then 2, 4 and "
         "so on up to every 30 s, until it goes out; a new title goes at once. Sends started by "
         "hand keep their boxes. The service always works this way.",
         SettingText::Expanded,
         [](const wxString& t, S& s) { return ParseBoolean(t, s.unattended); }},
        {"titlesplit", "any text, in double quotes to keep its spaces", "\" - \"",
         SettingSource::Hand, true,
         "Where a now-playing line splits into artist and title: at its first occurrence, both "
         "parts trimmed of spaces. A line without it is a title with no artist; empty: no "
         "split.",
         SettingText::Literal,
         [](const wxString& t, S& s) { return s.feedFormat.titleSplit = t, true; }},
        {"titleorder", "artist-title or title-artist", "artist-title", SettingSource::Hand, true,
         "Which part of the line comes before the separator.", SettingText::Literal,
         [](const wxString& t, S& s)
         { return Assign(TitleOrderFromName(t), s.feedFormat.titleOrder); }},
        {"feedformat", "any text", "%s", SettingSource::Hand, true,
         "The text a song goes on air as: %s the whole line as it is, %a the artist, %t the "
         "title, %% a percent sign; any other % stays as written.",
         SettingText::Literal,
         [](const wxString& t, S& s) { return s.feedFormat.format = t, true; }},
        {"feedformatnoartist", "any text", "%s", SettingSource::Hand, true,
         "Used instead of feedformat when that shows %a and the line names no artist. A format "
         "that leaves nothing sends the static text.",
         SettingText::Literal,
         [](const wxString& t, S& s) { return s.feedFormat.formatNoArtist = t, true; }},
        {"feedskip", "a POSIX extended regular expression", "", SettingSource::Hand, true,
         "A line that this expression matches anywhere is kept off the air: the static text "
         "goes instead. More are given as feedskip1, feedskip2 and so on; a backslash is "
         "written twice.",
         SettingText::Literal, nullptr},
        {"rtplus", s_booleanValues, "0", SettingSource::Hand, true,
         "1: over PIRA, a song sent to the RadioText is followed by its RadioText Plus tags "
         "(artist and title); any other RadioText switches them off. No effect on "
         "PCS-Electronics. The --rtplus option sets it for one run.",
         SettingText::Expanded,
         [](const wxString& t, S& s) { return ParseBoolean(t, s.feedFormat.rtPlus); }},
        {"asrunlog", "a file's path", "", SettingSource::Hand, true,
         "The as-run record: each text an encoder took is added to this file as one "
         "tab-separated line (local time with its offset, the encoder, PS, RT and RT+ items) "
         "under a header line. A file rotated away or truncated is followed; a record that "
         "cannot be written is logged once and never stops sending. Absent: no record.",
         SettingText::Expanded, [](const wxString& t, S& s) { return s.asRunLog = t, true; }},
        {"helpviewer", "builtin or browser", "", SettingSource::Hand, false,
         "Where F1 shows the help: builtin always in the program's help window, browser always "
         "in the web browser; absent: the browser while a screen reader runs, else the help "
         "window.",
         SettingText::Expanded,
         [](const wxString& t, S& s)
         {
             const std::optional<HelpViewerSetting> viewer = HelpViewerSettingFromName(t);
             return Assign(viewer, s.helpViewer);
         }},
        // UECP's addressing and line: only read when the protocol is 2.
        {"uecpsite", "a number from 0 to 1023", "0", SettingSource::Hand, true,
         "The UECP site address the frames go to; 0 addresses every site.",
         SettingText::Expanded,
         [](const wxString& t, S& s) { return AssignRange(t, 0, 1023, s.uecp.address.site); }},
        {"uecpencoder", "a number from 0 to 63", "0", SettingSource::Hand, true,
         "The UECP encoder address the frames go to; 0 addresses every encoder of the site.",
         SettingText::Expanded,
         [](const wxString& t, S& s) { return AssignRange(t, 0, 63, s.uecp.address.encoder); }},
        {"uecpsequence", "0 or 1", "1", SettingSource::Hand, true,
         "1: UECP frames are numbered 1 to 255 in turn; 0: they carry no number.",
         SettingText::Expanded,
         [](const wxString& t, S& s) { return AssignRange(t, 0, 1, s.uecp.countSequence); }},
        {"uecpdataset", "a number from 0 to 255", "0", SettingSource::Hand, true,
         "The data set the UECP messages are for.", SettingText::Expanded,
         [](const wxString& t, S& s) { return AssignRange(t, 0, 255, s.uecp.target.dataSet); }},
        {"uecppsn", "a number from 0 to 255", "0", SettingSource::Hand, true,
         "The programme service number the UECP messages are for.", SettingText::Expanded,
         [](const wxString& t, S& s) { return AssignRange(t, 0, 255, s.uecp.target.service); }},
        {"uecpack", "0 or 1", "0", SettingSource::Hand, true,
         "1: every UECP frame must be acknowledged within 500 ms, or the send fails. With 0 no "
         "answer is no failure; a negative acknowledgement fails the send either way, with the "
         "encoder's reason.",
         SettingText::Expanded,
         [](const wxString& t, S& s) { return AssignRange(t, 0, 1, s.uecp.acknowledgements); }},
        {"uecpbaud", "a serial line speed, such as 9600", "9600", SettingSource::Hand, true,
         "The speed of a serial line to a UECP encoder.", SettingText::Expanded,
         [](const wxString& t, S& s) { return AssignRange(t, 50, 4000000, s.uecp.baudRate); }},
    };
    return s_keys;
}

const SettingKey* FindSettingKey(const wxString& name)
{
    wxString wanted = IsFeedSkipKey(name) ? wxString("feedskip") : name;
    if (const std::optional<MessageKey> message = ParseMessageKey(name))
        wanted = wxString("messageN") + message->suffix;
    for (const SettingKey& key : SettingKeys())
        if (wanted == key.name)
            return &key;
    return nullptr;
}

std::optional<bool> ParseSettingBoolean(const wxString& text)
{
    const wxString word = text.Strip(wxString::both).Lower();
    if (word == "1" || word == "true" || word == "yes" || word == "on")
        return true;
    if (word == "0" || word == "false" || word == "no" || word == "off")
        return false;
    return std::nullopt;
}

bool IsFeedSkipKey(const wxString& name)
{
    wxString number;
    return name.StartsWith("feedskip", &number) &&
           std::all_of(number.begin(), number.end(),
                       [](wxUniChar c) { return c >= '0' && c <= '9'; });
}

std::optional<MessageKey> ParseMessageKey(const wxString& name)
{
    wxString rest;
    if (!name.StartsWith("message", &rest))
        return std::nullopt;
    std::size_t digits = 0;
    while (digits < rest.length() && rest[digits] >= '0' && rest[digits] <= '9')
        ++digits;
    unsigned long number = 0;
    if (digits == 0 || rest[0] == '0' || digits > 6 || !rest.Left(digits).ToULong(&number))
        return std::nullopt;
    const wxString suffix = rest.Mid(digits);
    for (const char* known : {"", "days", "hours", "seconds", "target", "instead"})
        if (suffix == known)
            return MessageKey{static_cast<int>(number), known};
    return std::nullopt;
}
