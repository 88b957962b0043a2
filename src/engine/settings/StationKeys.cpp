#include "engine/settings/StationKeys.h"

namespace
{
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
