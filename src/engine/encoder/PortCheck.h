#pragma once

#include <wx/string.h>

#include "platform/PortProblem.h"

// Whether the named port can be opened exclusively right now and is a terminal line (a plain
// file or a folder would open, "connect", and then fail every send): kind None when it would
// do, else why not.
PortProblem CheckEncoderPort(const wxString& portName);
