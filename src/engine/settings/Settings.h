#pragma once

#include <optional>
#include <vector>

#include <wx/config.h>
#include <wx/string.h>

#include "engine/encoder/EncoderProtocol.h"
#include "engine/encoder/RdsCharset.h"
#include "engine/encoder/RdsDelay.h"
#include "engine/feed/FeedFormat.h"
#include "engine/feed/NowPlayingNetworkSettings.h"
#include "engine/encoder/StationIdentity.h"
#include "engine/encoder/UecpCommands.h"
#include "engine/languages/HelpViewerChoice.h"
#include "engine/settings/SettingProblem.h"
#include "engine/station/MessageSchedule.h"

// Every key the program stores at the root of Telvio.conf, with its value on a first start.
// The stored numbers keep their meaning: "delay" is the position in the delay choice (0 is one
// second, -1 none), "protocol" the position in the protocol choice, booleans 0 or 1.
struct Settings
{
    wxString ps;                                               // "ps"
    std::optional<RdsDelay> delay = RdsDelay::FromSeconds(1);  // "delay"
    bool split = true;                                         // "split"
    wxString rt;                                               // "rt"
    wxString staticText;                                       // "staticText"
    bool sendCurrent = false;                                  // "sendCurrent"
    bool sendToPs = false;                                     // "sendToPs"
    wxString comPort;                                          // "comPort"
    std::optional<EncoderProtocol> protocol = EncoderProtocol::PcsElectronics;  // "protocol"
    std::optional<long> language;  // "lang": the toolkit's language identifier; none: English
    // "charset": "latin1" or "rds"; latin1 for a file without the key, as older versions sent,
    // while a new installation starts with rds (SetNewInstallationDefaults).
    TextCharset charset = TextCharset::Latin1;
    wxString nowPlaying;  // "nowplaying": the now-playing source; empty: the host's CurrentSong.txt
    NowPlayingNetworkSettings nowPlayingNetwork;  // "nowplayingpoll", "nowplayingallow",
                                                  // "nowplayingca"
    bool unattended = false;  // "unattended": monitor send failures logged and retried, no box
    FeedFormat feedFormat;    // "titlesplit", "titleorder", "feedformat", "feedformatnoartist",
                              // "feedskip", "feedskip1", ..., "rtplus"
    HelpViewerSetting helpViewer = HelpViewerSetting::Automatic;  // "helpviewer"
    StationIdentity identity;  // "pi", "pty", "ptyn", "tp", "ta", "ms", "di": absent, unset
    UecpSettings uecp;         // "uecpsite", "uecpencoder", "uecpsequence", "uecpdataset",
                               // "uecppsn", "uecpack", "uecpbaud"
    // "message1", "message1days", ..., "message2", ...: numbered from 1 without gaps.
    std::vector<ScheduledMessage> messages;
    int rotateTitleSeconds = kDefaultRotateTitleSeconds;  // "rotatetitle"
    wxString asRunLog;  // "asrunlog": the as-run record's file; empty: none
};

// The record a settings file gives, and each key whose value could not be used.
struct SettingsReading
{
    Settings settings;
    std::vector<SettingProblem> problems;  // in the order of SettingKeys()
};

// Reads every key of SettingKeys(), each once; a missing key keeps its default, and so does a
// value the key cannot hold, which is then a problem. Strings come back with environment
// references expanded, except the feed format's, which are read as written: "$" anchors a
// regular expression and "%" marks a format's placeholder. The "feedskip" keys come in the
// order "feedskip", then "feedskipN" by N, and are compiled here: one that does not compile is
// a problem and left out of the filter. The "messageN" keys are read from 1 up to the first
// number without its text; a message key past that gap is a problem and left out.
SettingsReading ReadSettingsAndProblems(wxConfigBase& config);

// The record alone.
Settings ReadSettings(wxConfigBase& config);

// Writes the nine keys of the window's entries, the station's identity (a field not set
// removes its key), the messages (every "messageN" key is replaced; a value at its default
// is left out) and "rotatetitle" (when the file has it or it is not the default) into the store, in memory; FlushSettings puts them on disk. "lang" is left alone: only the Language menu changes it (WriteLanguage), and so
// are "charset", "nowplaying", "unattended", "helpviewer" and the feed format's keys, which
// only the file sets: the store keeps them as it read them, and keeps them absent when absent.
// Texts are stored so that they read back exactly, "$" and "%" included. False when the store
// refused a key.
bool WriteSettings(wxConfigBase& config, const Settings& settings);

// Stores "lang" in memory; false when the store refused it.
bool WriteLanguage(wxConfigBase& config, long language);

// Stores "charset" in memory; false when the store refused it.
bool WriteCharset(wxConfigBase& config, TextCharset charset);

// A first start, with no settings file yet: the store takes what a new installation starts
// with where it has no value of its own (the machine-wide file's counts). Receivers show the
// RDS table's accents right, and no older encoder setup can rely on ISO-8859-1 yet; a file
// without the key keeps latin1 for those that do.
void SetNewInstallationDefaults(wxConfigBase& config);

// The file behind the application's store, wxConfigBase::Get(): Telvio.conf in the user's
// configuration folder ($XDG_CONFIG_HOME when absolute, else ~/.config).
wxString GetSettingsFilePath();

// Puts everything the store holds into its file at path, whether or not the toolkit thinks it
// changed, replacing the file atomically. The folder is created when missing. False when the
// file could not be written, when what is at path is no file a save may replace
// (MaySaveSettingsFileAt) or when the file would be larger than a start reads; the old file is
// then untouched.
bool FlushSettings(wxConfigBase& config, const wxString& path);

// The same for the application's store and its own file.
bool FlushSettings(wxConfigBase& config);

// Puts "lang" into the settings file at path as it is on disk now, every other key and line
// kept; a missing file is created holding it and a new installation's defaults. False, the
// file untouched, when the file is there but cannot be read or cannot be written.
bool StoreLanguage(const wxString& path, long language);

// The same for "charset".
bool StoreCharset(const wxString& path, TextCharset charset);
