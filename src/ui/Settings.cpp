#include "ui/Settings.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/mstream.h>

namespace
{
bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0)
    {
        const ssize_t written = write(fd, data, size);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The new file keeps the old one's permissions; a first file gets what the umask allows.
mode_t GetReplacementMode(const char* path)
{
    struct stat info;
    if (stat(path, &info) == 0)
        return info.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Without this the rename itself may be lost to a power cut.
void SyncFolder(const char* folder)
{
    const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

// rename() over the old file is atomic: a reader sees the old contents or the new ones. The
// toolkit's own temporary file deletes the old file first and never syncs, so a crash can
// leave no settings or an empty file.
bool ReplaceFile(const wxString& path, const std::string& contents)
{
    const wxCharBuffer target = path.fn_str();
    const wxCharBuffer folder = wxFileName(path).GetPath().fn_str();
    if (!target.data() || !folder.data())
        return false;

    std::string temp = std::string(target.data()) + ".XXXXXX";
    const int fd = mkostemp(&temp[0], O_CLOEXEC);
    if (fd < 0)
        return false;

    bool ok = fchmod(fd, GetReplacementMode(target.data())) == 0 &&
              WriteAll(fd, contents.data(), contents.size()) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temp.c_str(), target.data()) == 0;
    if (!ok)
    {
        unlink(temp.c_str());
        return false;
    }
    SyncFolder(folder.data());
    return true;
}

// The toolkit's number reads store what they parsed even when they then fail ("1.5" gives 1),
// so only a read that succeeds may replace the default.
template <typename T>
void ReadKey(wxConfigBase& config, const char* key, T& value)
{
    T read = value;
    if (config.Read(key, &read))
        value = read;
}
}

Settings ReadSettings(wxConfigBase& config)
{
    Settings settings;
    ReadKey(config, "ps", settings.ps);
    ReadKey(config, "delay", settings.delay);
    ReadKey(config, "split", settings.split);
    ReadKey(config, "rt", settings.rt);
    ReadKey(config, "staticText", settings.staticText);
    ReadKey(config, "sendCurrent", settings.sendCurrent);
    ReadKey(config, "sendToPs", settings.sendToPs);
    ReadKey(config, "comPort", settings.comPort);
    ReadKey(config, "protocol", settings.protocol);
    return settings;
}

bool WriteSettings(wxConfigBase& config, const Settings& settings)
{
    bool written = config.Write("ps", settings.ps);
    written = config.Write("delay", settings.delay) && written;
    written = config.Write("split", settings.split) && written;
    written = config.Write("rt", settings.rt) && written;
    written = config.Write("staticText", settings.staticText) && written;
    written = config.Write("sendCurrent", settings.sendCurrent) && written;
    written = config.Write("sendToPs", settings.sendToPs) && written;
    written = config.Write("comPort", settings.comPort) && written;
    written = config.Write("protocol", settings.protocol) && written;
    return written;
}

wxString GetSettingsFilePath()
{
    // The name under which the toolkit creates the application's wxFileConfig on first use.
    return wxFileConfig::GetLocalFileName(wxTheApp->GetAppName());
}

bool FlushSettings(wxConfigBase& config, const wxString& path)
{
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
    std::string contents(buffer.GetSize(), '\0');
    buffer.CopyTo(&contents[0], contents.size());
    return ReplaceFile(path, contents);
}

bool FlushSettings(wxConfigBase& config)
{
    return FlushSettings(config, GetSettingsFilePath());
}
