#pragma once

#include <vector>

#include <wx/string.h>

// The encoders that a port box or key names. A text without ';' is one port, exactly as
// written. With ';' it is a list: each name is trimmed of spaces, empty entries are left out,
// and a name that reaches a device already listed (COM1 and /dev/ttyS0, or a link and the node
// it leads to) is left out too, since one device is one encoder. A list that names nothing is
// one empty port name: "no port is named".
std::vector<wxString> ListEncoderPorts(const wxString& text);
