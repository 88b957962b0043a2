#pragma once

#include <wx/string.h>

#include "engine/platform/PortProblem.h"

// Whether the encoder's port would do right now, without sending anything: a serial device
// opens exclusively and is a terminal line (a plain file or a folder would open, "connect", and
// then fail every send); an encoder on the network takes a connection, which is closed again.
// Kind None when the port would do; otherwise what is wrong, naming the port.
PortProblem CheckEncoderPort(const wxString& portName);
