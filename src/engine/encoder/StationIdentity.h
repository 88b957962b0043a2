#pragma once

#include <cstdint>
#include <optional>

#include <wx/string.h>

// The station's identity as the encoder puts it on air. A field that is not set is never sent,
// so the encoder keeps what it was set up with.
struct StationIdentity
{
    std::optional<std::uint16_t> pi;  // "pi": programme identification, four hex digits
    std::optional<int> pty;           // "pty": programme type, 0-31
    std::optional<wxString> ptyn;     // "ptyn": programme type name, up to 8 characters
    std::optional<bool> tp;           // "tp": traffic programme
    std::optional<bool> ta;           // "ta": traffic announcement
    std::optional<bool> ms;           // "ms": music (true) or speech
    std::optional<int> di;            // "di": decoder information, 0-15

    bool operator==(const StationIdentity& other) const
    {
        return pi == other.pi && pty == other.pty && ptyn == other.ptyn && tp == other.tp &&
               ta == other.ta && ms == other.ms && di == other.di;
    }
    bool operator!=(const StationIdentity& other) const { return !(*this == other); }
};

inline constexpr std::size_t kPtynLength = 8;

// The values as the keys store them; nothing for a text that is no such value. Surrounding
// white space is ignored.
std::optional<std::uint16_t> ParsePi(const wxString& text);  // "C201", any case
std::optional<int> ParsePty(const wxString& text);           // "0"-"31"
std::optional<wxString> ParsePtyn(const wxString& text);     // up to eight characters
std::optional<bool> ParseFlag(const wxString& text);         // "0" or "1"
std::optional<int> ParseDi(const wxString& text);            // "0"-"15"

// The stored form: four upper-case hex digits for PI, numbers for the rest.
wxString FormatPi(std::uint16_t pi);

// Sets each field of into that told has set.
void MergeIdentity(const StationIdentity& told, StationIdentity& into);
