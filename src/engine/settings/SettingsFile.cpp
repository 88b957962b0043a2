#include "engine/settings/SettingsFile.h"

#include <algorithm>
#include <string>

#include <wx/convauto.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "engine/platform/RegularFileRead.h"

namespace
{
// The user's file with the machine-wide defaults beneath: a key the user's file lacks is read
// from the defaults, as the toolkit does when it reads both files itself. Saving writes the
// user's lines only.
class LayeredFileConfig : public wxFileConfig
{
public:
    LayeredFileConfig(wxInputStream& user, std::unique_ptr<wxFileConfig> defaults)
        : wxFileConfig(user, wxConvAuto()), m_defaults(std::move(defaults))
    {
        if (m_defaults)
            m_defaults->SetExpandEnvVars(false);  // expanded once, by this store's Read
    }

    bool HasEntry(const wxString& name) const override
    {
        return wxFileConfig::HasEntry(name) || (m_defaults && m_defaults->HasEntry(Absolute(name)));
    }

protected:
    // Numbers and booleans are read through the text, so this one fallback serves every type.
    bool DoReadString(const wxString& key, wxString* value) const override
    {
        return wxFileConfig::DoReadString(key, value) ||
               (m_defaults && m_defaults->Read(Absolute(key), value));
    }

private:
    wxString Absolute(const wxString& key) const
    {
        return key.StartsWith("/") ? key : GetPath() + "/" + key;
    }

    std::unique_ptr<wxFileConfig> m_defaults;
};

std::string WithoutNul(std::string contents)
{
    contents.erase(std::remove(contents.begin(), contents.end(), '\0'), contents.end());
    return contents;
}

std::unique_ptr<wxFileConfig> ParseStore(const std::string& contents)
{
    wxMemoryInputStream input(contents.data(), contents.size());
    return std::make_unique<wxFileConfig>(input, wxConvAuto());
}
}

wxString GetMachineSettingsFilePath()
{
    return "/etc/Telvio.conf";
}

std::unique_ptr<wxFileConfig> OpenSettingsFile(const wxString& path, const wxString& machinePath,
                                               SettingsFileState& state)
{
    std::string contents;
    switch (ReadRegularFile(path, kMaxSettingsFileBytes, contents))
    {
    case RegularFileRead::Missing:
        state = SettingsFileState::Missing;
        break;
    case RegularFileRead::Read:
        state = SettingsFileState::Read;
        break;
    case RegularFileRead::Refused:
        state = SettingsFileState::Unreadable;
        break;
    }

    std::string defaults;
    if (!machinePath.empty())
        ReadRegularFile(machinePath, kMaxSettingsFileBytes, defaults);

    wxLogNull quiet;  // a malformed line is skipped; the toolkit's complaint would be a box
    const std::string user = WithoutNul(contents);
    wxMemoryInputStream userInput(user.data(), user.size());
    return std::make_unique<LayeredFileConfig>(
        userInput, defaults.empty() ? nullptr : ParseStore(WithoutNul(defaults)));
}

std::unique_ptr<wxFileConfig> OpenSettingsFile(const wxString& path, SettingsFileState& state)
{
    return OpenSettingsFile(path, GetMachineSettingsFilePath(), state);
}

bool MaySaveSettingsFileAt(const wxString& path)
{
    // A link to nothing is nothing: the save replaces the link itself, as it always did.
    return IsRegularFileWithin(path, kMaxSettingsFileBytes) ||
           !wxFileName::Exists(path, wxFILE_EXISTS_ANY & ~wxFILE_EXISTS_NO_FOLLOW);
}
