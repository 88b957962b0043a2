#include "engine/encoder/EncoderPortList.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include <wx/tokenzr.h>

#include "engine/platform/SerialPort.h"

namespace
{
// What tells two names of one device apart from two devices: the node a path leads to when
// it leads somewhere, else the path the name maps to.
std::string DeviceKey(const wxString& portName)
{
    const std::string device = MapPortNameToDevice(portName.utf8_string());
    char resolved[PATH_MAX];
    if (!device.empty() && realpath(device.c_str(), resolved))
        return resolved;
    return device;
}
}

std::vector<wxString> ListEncoderPorts(const wxString& text)
{
    if (!text.Contains(";"))
        return {text};

    std::vector<wxString> ports;
    std::vector<std::string> devices;
    wxStringTokenizer entries(text, ";", wxTOKEN_RET_EMPTY_ALL);
    while (entries.HasMoreTokens())
    {
        wxString name = entries.GetNextToken();
        name.Trim(true).Trim(false);
        if (name.empty())
            continue;
        std::string device = DeviceKey(name);
        if (std::find(devices.begin(), devices.end(), device) != devices.end())
            continue;
        devices.push_back(std::move(device));
        ports.push_back(name);
    }
    if (ports.empty())
        ports.emplace_back();
    return ports;
}
