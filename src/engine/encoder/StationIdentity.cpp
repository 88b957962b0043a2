#include "engine/encoder/StationIdentity.h"

namespace
{
std::optional<int> ParseNumber(const wxString& text, int lowest, int highest)
{
    const wxString trimmed = wxString(text).Trim(true).Trim(false);
    if (trimmed.empty() || trimmed.length() > 5)
        return std::nullopt;
    for (const wxUniChar c : trimmed)
        if (c < '0' || c > '9')
            return std::nullopt;
    long value = 0;
    if (!trimmed.ToLong(&value) || value < lowest || value > highest)
        return std::nullopt;
    return static_cast<int>(value);
}
}

std::optional<std::uint16_t> ParsePi(const wxString& text)
{
    const wxString trimmed = wxString(text).Trim(true).Trim(false);
    if (trimmed.length() != 4)
        return std::nullopt;
    for (const wxUniChar c : trimmed)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return std::nullopt;
    unsigned long value = 0;
    if (!trimmed.ToULong(&value, 16))
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

std::optional<int> ParsePty(const wxString& text)
{
    return ParseNumber(text, 0, 31);
}

std::optional<wxString> ParsePtyn(const wxString& text)
{
    if (text.length() > kPtynLength)
        return std::nullopt;
    return text;
}

std::optional<bool> ParseFlag(const wxString& text)
{
    const std::optional<int> value = ParseNumber(text, 0, 1);
    if (!value)
        return std::nullopt;
    return *value == 1;
}

std::optional<int> ParseDi(const wxString& text)
{
    return ParseNumber(text, 0, 15);
}

wxString FormatPi(std::uint16_t pi)
{
    return wxString::Format("%04X", static_cast<unsigned>(pi));
}

void MergeIdentity(const StationIdentity& told, StationIdentity& into)
{
    if (told.pi)
        into.pi = told.pi;
    if (told.pty)
        into.pty = told.pty;
    if (told.ptyn)
        into.ptyn = told.ptyn;
    if (told.tp)
        into.tp = told.tp;
    if (told.ta)
        into.ta = told.ta;
    if (told.ms)
        into.ms = told.ms;
    if (told.di)
        into.di = told.di;
}

