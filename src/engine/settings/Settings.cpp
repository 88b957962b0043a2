#include "engine/settings/Settings.h"

#include <algorithm>
#include <functional>
#include <string>

#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/mstream.h>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/XdgConfigFolders.h"
#include "engine/settings/SettingKeys.h"
#include "engine/settings/StationKeys.h"
#include "engine/settings/SettingsFile.h"

namespace
{
// Stored as the choice positions they always were; an unknown position selects nothing.
long ToStoredIndex(const std::optional<RdsDelay>& delay)
{
    return delay ? delay->ChoiceIndex() : -1;
}

long ToStoredIndex(const std::optional<EncoderProtocol>& protocol)
{
    return protocol ? ToChoiceIndex(*protocol) : -1;
}

// Reading expands "$NAME", "${NAME}" and (on Windows) "%NAME%"; a backslash before '$' or '%'
// keeps it as it stands, and a backslash before anything else is kept too. A saved text reads
// back exactly when each '$' and '%' carries one, while a reference written by hand expands.
wxString ProtectFromExpansion(const wxString& text)
{
    wxString stored;
    stored.reserve(text.length());
    for (const wxUniChar c : text)
    {
        if (c == '$' || c == '%')
            stored += '\\';
        stored += c;
    }
    return stored;
}

bool WriteText(wxConfigBase& config, const char* key, const wxString& text)
{
    return config.Write(key, config.IsExpandingEnvVars() ? ProtectFromExpansion(text) : text);
}

// Reads texts as written, without expanding environment references, while it lives.
class LiteralReads
{
public:
    explicit LiteralReads(wxConfigBase& config)
        : m_config(config), m_wasExpanding(config.IsExpandingEnvVars())
    {
        m_config.SetExpandEnvVars(false);
    }
    ~LiteralReads() { m_config.SetExpandEnvVars(m_wasExpanding); }
    LiteralReads(const LiteralReads&) = delete;
    LiteralReads& operator=(const LiteralReads&) = delete;

private:
    wxConfigBase& m_config;
    bool m_wasExpanding;
};

bool ReadText(wxConfigBase& config, const wxString& name, SettingText kind, wxString& text)
{
    if (kind == SettingText::Literal)
    {
        LiteralReads literal(config);
        return config.Read(name, &text);
    }
    return config.Read(name, &text);
}

// "feedskip" first, then "feedskipN" by the number N, each compiled once into the filter; one
// that does not compile is a problem and left out.
void ReadFeedSkip(wxConfigBase& config, FeedFormat& feed, std::vector<SettingProblem>& problems)
{
    std::vector<wxString> keys;
    wxString name;
    long cookie = 0;
    for (bool more = config.GetFirstEntry(name, cookie); more;
         more = config.GetNextEntry(name, cookie))
    {
        if (IsFeedSkipKey(name))
            keys.push_back(name);
    }
    // Numbers of any length in their order: a shorter digit string is a smaller number.
    std::sort(keys.begin(), keys.end(), [](const wxString& a, const wxString& b) {
        return a.length() != b.length() ? a.length() < b.length() : a < b;
    });

    LiteralReads literal(config);
    for (const wxString& key : keys)
    {
        const FeedSkipExpression expression{key, config.Read(key, wxString())};
        feed.skip.push_back(expression);
        if (const std::optional<FeedSkipError> error = feed.skipFilter.Add(expression))
            problems.push_back({key, expression.expression, wxString(), error->reason, wxString()});
    }
}

// One message's keys besides its text; a value the key cannot hold is a problem and its
// default stands.
void ReadMessageKeys(wxConfigBase& config, int number, ScheduledMessage& message,
                     std::vector<SettingProblem>& problems)
{
    const auto read = [&](const char* suffix, auto parse)
    {
        const wxString name = wxString::Format("message%d%s", number, suffix);
        wxString text;
        if (!config.Read(name, &text) || parse(text))
            return;
        const SettingKey* key = FindSettingKey(name);
        problems.push_back({name, text, key->values, wxString(), key->defaultValue});
    };
    read("days", [&](const wxString& t) {
        const auto days = ParseMessageDays(t);
        return days && (message.schedule.days = *days, true);
    });
    read("hours", [&](const wxString& t) {
        const auto hours = ParseMessageHours(t);
        return hours && (message.schedule.hours = *hours, true);
    });
    read("seconds", [&](const wxString& t) {
        long seconds = 0;
        const wxString digits = t.Strip(wxString::both);
        const bool valid = !digits.empty() &&
                           std::all_of(digits.begin(), digits.end(),
                                       [](wxUniChar c) { return c >= '0' && c <= '9'; }) &&
                           digits.ToLong(&seconds) &&
                           seconds >= 1 && seconds <= kLongestRotationSeconds;
        return valid && (message.seconds = static_cast<int>(seconds), true);
    });
    read("target", [&](const wxString& t) {
        const auto target = ParseMessageTarget(t);
        return target && (message.target = *target, true);
    });
    read("instead", [&](const wxString& t) {
        const auto instead = ParseSettingBoolean(t);
        return instead && (message.insteadOfTitle = *instead, true);
    });
}

// "message1" up to the first number without its text, each with its keys. A message key past
// that gap would be silently lost: it is a problem of its own.
void ReadMessages(wxConfigBase& config, std::vector<ScheduledMessage>& messages,
                  std::vector<SettingProblem>& problems)
{
    int number = 1;
    for (wxString text; config.Read(wxString::Format("message%d", number), &text); ++number)
    {
        ScheduledMessage message;
        message.text = text;
        ReadMessageKeys(config, number, message, problems);
        messages.push_back(message);
    }

    std::vector<std::pair<int, wxString>> stray;
    wxString name;
    long cookie = 0;
    for (bool more = config.GetFirstEntry(name, cookie); more;
         more = config.GetNextEntry(name, cookie))
    {
        const std::optional<MessageKey> key = ParseMessageKey(name);
        if (key && key->number >= number)
            stray.emplace_back(key->number, name);
    }
    std::sort(stray.begin(), stray.end());
    for (const auto& [strayNumber, strayName] : stray)
        problems.push_back(
            {strayName, config.Read(strayName, wxString()), wxString(),
             wxString::Format("message%d is missing, and messages are numbered from 1 without "
                              "gaps",
                              number),
             wxString()});
}

// Every "messageN" key goes, then the messages are written from 1; a value at its default is
// left out.
bool WriteMessages(wxConfigBase& config, const std::vector<ScheduledMessage>& messages)
{
    std::vector<wxString> old;
    wxString name;
    long cookie = 0;
    for (bool more = config.GetFirstEntry(name, cookie); more;
         more = config.GetNextEntry(name, cookie))
        if (ParseMessageKey(name))
            old.push_back(name);
    for (const wxString& key : old)
        config.DeleteEntry(key, false);

    bool written = true;
    int number = 1;
    for (const ScheduledMessage& message : messages)
    {
        const wxString key = wxString::Format("message%d", number++);
        written = WriteText(config, key, message.text) && written;
        const wxString days = FormatMessageDays(message.schedule.days);
        if (!days.empty())
            written = config.Write(key + "days", days) && written;
        const wxString hours = FormatMessageHours(message.schedule.hours);
        if (!hours.empty())
            written = config.Write(key + "hours", hours) && written;
        if (message.seconds != kDefaultMessageSeconds)
            written = config.Write(key + "seconds", static_cast<long>(message.seconds)) && written;
        if (message.target != MessageTarget::RadioText)
            written = config.Write(key + "target", FormatMessageTarget(message.target)) && written;
        if (message.insteadOfTitle)
            written = config.Write(key + "instead", 1L) && written;
    }
    return written;
}
}

SettingsReading ReadSettingsAndProblems(wxConfigBase& config)
{
    SettingsReading reading;
    for (const SettingKey& key : SettingKeys())
    {
        if (!key.parse)
        {
            if (std::string(key.name) == "feedskip")
                ReadFeedSkip(config, reading.settings.feedFormat, reading.problems);
            else if (std::string(key.name) == "messageN")
                ReadMessages(config, reading.settings.messages, reading.problems);
            continue;
        }
        wxString text;
        if (ReadText(config, key.name, key.text, text) && !key.parse(text, reading.settings))
            reading.problems.push_back(
                {key.name, text, key.values, wxString(), key.defaultValue});
    }
    return reading;
}

Settings ReadSettings(wxConfigBase& config)
{
    return ReadSettingsAndProblems(config).settings;
}

bool WriteSettings(wxConfigBase& config, const Settings& settings)
{
    bool written = WriteText(config, "ps", settings.ps);
    written = config.Write("delay", ToStoredIndex(settings.delay)) && written;
    written = config.Write("split", settings.split) && written;
    written = WriteText(config, "rt", settings.rt) && written;
    written = WriteText(config, "staticText", settings.staticText) && written;
    written = config.Write("sendCurrent", settings.sendCurrent) && written;
    written = config.Write("sendToPs", settings.sendToPs) && written;
    written = WriteText(config, "comPort", settings.comPort) && written;
    written = config.Write("protocol", ToStoredIndex(settings.protocol)) && written;
    written = WriteIdentity(config, settings.identity) && written;
    written = WriteMessages(config, settings.messages) && written;
    // Only a file that has it, or a time other than the default, holds the title's time.
    if (settings.rotateTitleSeconds != kDefaultRotateTitleSeconds || config.HasEntry("rotatetitle"))
        written = config.Write("rotatetitle", static_cast<long>(settings.rotateTitleSeconds)) &&
                  written;
    return written;
}

bool WriteLanguage(wxConfigBase& config, long language)
{
    return config.Write("lang", language);
}

bool WriteCharset(wxConfigBase& config, TextCharset charset)
{
    return config.Write("charset", wxString(CharsetName(charset)));
}

void SetNewInstallationDefaults(wxConfigBase& config)
{
    if (!config.HasEntry("charset"))
        WriteCharset(config, TextCharset::Rds);
}

wxString GetSettingsFilePath()
{
    // The toolkit's XDG layout would take a relative $XDG_CONFIG_HOME from the current folder.
    return GetUserConfigFolder() + "/" + wxTheApp->GetAppName() + ".conf";
}

bool FlushSettings(wxConfigBase& config, const wxString& path)
{
    if (!MaySaveSettingsFileAt(path))
        return false;

    // The toolkit does not create a missing configuration folder.
    const wxString folder = wxFileName(path).GetPath();
    if (!wxFileName::DirExists(folder) && !wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL))
        return false;

    wxFileConfig* fileConfig = dynamic_cast<wxFileConfig*>(&config);
    if (!fileConfig)
        return config.Flush();

    // Not Flush(): when the file existed at start but could not be read, the toolkit leaves it
    // alone for good and still reports success. An explicit save replaces it.
    wxMemoryOutputStream buffer;
    if (!fileConfig->Save(buffer, wxConvUTF8))
        return false;
    // Nothing is written that the next start would refuse to read.
    if (buffer.GetSize() > kMaxSettingsFileBytes)
        return false;
    std::string contents(buffer.GetSize(), '\0');
    buffer.CopyTo(&contents[0], contents.size());
    return ReplaceFileAtomically(path, contents);
}

bool FlushSettings(wxConfigBase& config)
{
    return FlushSettings(config, GetSettingsFilePath());
}

namespace
{
// Read afresh: the application's store may hold nothing of a file it could not read at start,
// and saving that store would wipe the file down to the one key. The machine-wide file is read
// beneath, never saved: a file made here leaves its keys to it.
bool StoreInSettingsFile(const wxString& path, const std::function<bool(wxConfigBase&)>& write)
{
    SettingsFileState state;
    const std::unique_ptr<wxFileConfig> store =
        OpenSettingsFile(path, GetMachineSettingsFilePath(), state);
    if (state == SettingsFileState::Unreadable)
        return false;
    if (state == SettingsFileState::Missing)
        SetNewInstallationDefaults(*store);
    return write(*store) && FlushSettings(*store, path);
}
}

bool StoreLanguage(const wxString& path, long language)
{
    return StoreInSettingsFile(path, [language](wxConfigBase& store) {
        return WriteLanguage(store, language);
    });
}

bool StoreCharset(const wxString& path, TextCharset charset)
{
    return StoreInSettingsFile(path, [charset](wxConfigBase& store) {
        return WriteCharset(store, charset);
    });
}
