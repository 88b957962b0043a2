#include "engine/platform/SessionBus.h"

#include <cctype>
#include <cstdlib>

#include <sys/stat.h>

std::string FindSessionBusAddress(const char* busAddressVariable, const char* runtimeDir)
{
    if (busAddressVariable && *busAddressVariable)
    {
        // A list of addresses, tried in order: the autolaunch ones are left out.
        std::string kept;
        const std::string addresses = busAddressVariable;
        std::size_t start = 0;
        while (start <= addresses.size())
        {
            std::size_t end = addresses.find(';', start);
            if (end == std::string::npos)
                end = addresses.size();
            const std::string address = addresses.substr(start, end - start);
            if (!address.empty() && address.rfind("autolaunch:", 0) != 0)
                kept += (kept.empty() ? "" : ";") + address;
            start = end + 1;
        }
        return kept;
    }
    if (!runtimeDir || runtimeDir[0] != '/')
        return {};
    const std::string socketPath = std::string(runtimeDir) + "/bus";
    struct stat info;
    if (stat(socketPath.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode))
        return {};
    // A D-Bus address escapes every byte but a few as %XX.
    std::string escaped;
    for (const unsigned char c : socketPath)
    {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '/' || c == '.' || c == '\\' ||
            c == '*')
            escaped += static_cast<char>(c);
        else
        {
            static const char kHex[] = "0123456789abcdef";
            escaped += '%';
            escaped += kHex[c >> 4];
            escaped += kHex[c & 0xF];
        }
    }
    return "unix:path=" + escaped;
}

std::string FindSessionBusAddress()
{
    return FindSessionBusAddress(std::getenv("DBUS_SESSION_BUS_ADDRESS"),
                                 std::getenv("XDG_RUNTIME_DIR"));
}
