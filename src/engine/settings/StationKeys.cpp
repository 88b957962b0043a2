#include "engine/settings/StationKeys.h"

#include <wx/translation.h>


namespace
{
// A key read with its parser: nothing when absent, the default kept and a problem noted when
// its value does not parse.
template <typename T, typename Parse>
void ReadKey(wxConfigBase& config, const char* key, Parse parse, const char* rule,
             std::optional<T>& value, std::vector<SettingProblem>& problems)
{
    wxString text;
    if (!config.Read(key, &text))
        return;
    if (const auto parsed = parse(text))
        value = *parsed;
    else
        problems.push_back({key, text, rule});
}

std::optional<int> ParseRange(const wxString& text, long lowest, long highest)
{
    const wxString trimmed = wxString(text).Trim(true).Trim(false);
    long value = 0;
    if (trimmed.empty() || !trimmed.ToLong(&value) || value < lowest || value > highest)
        return std::nullopt;
    for (const wxUniChar c : trimmed)
        if (c < '0' || c > '9')
            return std::nullopt;
    return static_cast<int>(value);
}

template <typename T>
void ReadNumber(wxConfigBase& config, const char* key, long lowest, long highest,
                const char* rule, T& value, std::vector<SettingProblem>& problems)
{
    std::optional<int> read;
    ReadKey(config, key, [&](const wxString& text) { return ParseRange(text, lowest, highest); },
            rule, read, problems);
    if (read)
        value = static_cast<T>(*read);
}

template <typename T>
bool WriteField(wxConfigBase& config, const char* key, const std::optional<T>& value,
                const wxString& text)
{
    if (!value)
    {
        if (config.HasEntry(key))
            return config.DeleteEntry(key, false);
        return true;
    }
    return config.Write(key, text);
}

wxString Flag(const std::optional<bool>& value)
{
    return value && *value ? "1" : "0";
}

wxString Number(const std::optional<int>& value)
{
    return value ? wxString::Format("%d", *value) : wxString();
}
}

std::vector<SettingProblem> ReadStationKeys(wxConfigBase& config, StationIdentity& identity,
                                            UecpSettings& uecp)
{
    std::vector<SettingProblem> problems;
    const char* const flagRule = wxTRANSLATE("0 or 1");
    ReadKey(config, "pi", ParsePi, wxTRANSLATE("four hex digits, such as C201"), identity.pi,
            problems);
    ReadKey(config, "pty", ParsePty, wxTRANSLATE("a number from 0 to 31"), identity.pty,
            problems);
    ReadKey(config, "ptyn", ParsePtyn, wxTRANSLATE("up to 8 characters"), identity.ptyn,
            problems);
    ReadKey(config, "tp", ParseFlag, flagRule, identity.tp, problems);
    ReadKey(config, "ta", ParseFlag, flagRule, identity.ta, problems);
    ReadKey(config, "ms", ParseFlag, flagRule, identity.ms, problems);
    ReadKey(config, "di", ParseDi, wxTRANSLATE("a number from 0 to 15"), identity.di, problems);

    ReadNumber(config, "uecpsite", 0, 1023, wxTRANSLATE("a number from 0 to 1023"),
               uecp.address.site, problems);
    ReadNumber(config, "uecpencoder", 0, 63, wxTRANSLATE("a number from 0 to 63"),
               uecp.address.encoder, problems);
    ReadNumber(config, "uecpsequence", 0, 1, flagRule, uecp.countSequence, problems);
    ReadNumber(config, "uecpdataset", 0, 255, wxTRANSLATE("a number from 0 to 255"),
               uecp.target.dataSet, problems);
    ReadNumber(config, "uecppsn", 0, 255, wxTRANSLATE("a number from 0 to 255"),
               uecp.target.service, problems);
    ReadNumber(config, "uecpack", 0, 1, flagRule, uecp.acknowledgements, problems);
    unsigned baud = uecp.baudRate;
    ReadNumber(config, "uecpbaud", 50, 4000000, wxTRANSLATE("a serial line speed, such as 9600"),
               baud, problems);
    uecp.baudRate = baud;
    return problems;
}

bool WriteIdentity(wxConfigBase& config, const StationIdentity& identity)
{
    bool written = WriteField(config, "pi", identity.pi,
                              identity.pi ? FormatPi(*identity.pi) : wxString());
    written = WriteField(config, "pty", identity.pty, Number(identity.pty)) && written;
    written = WriteField(config, "ptyn", identity.ptyn, identity.ptyn.value_or(wxString())) &&
              written;
    written = WriteField(config, "tp", identity.tp, Flag(identity.tp)) && written;
    written = WriteField(config, "ta", identity.ta, Flag(identity.ta)) && written;
    written = WriteField(config, "ms", identity.ms, Flag(identity.ms)) && written;
    written = WriteField(config, "di", identity.di, Number(identity.di)) && written;
    return written;
}

wxString DescribeSettingProblem(const SettingProblem& problem, bool translate)
{
    const auto text = [translate](const char* english) {
        return translate ? wxGetTranslation(english) : wxString(english);
    };
    return wxString::Format(text(wxTRANSLATE("%s is \"%s\" in the settings, but must be %s: "
                                             "the default is used")),
                            problem.key, problem.value, text(problem.rule));
}
