#pragma once

#include <wx/string.h>

#include "engine/platform/PortProblem.h"

// Whether the encoder's port would do right now, without sending anything: a serial device
// opens exclusively and is a terminal line (a plain file or a folder would open, "connect", and
// then fail every send); a TCP encoder takes a connection, which is closed again. A UDP
// encoder's host is looked up, but only a send can tell whether it listens: NotCheckable, which
// is no problem. Kind None when the port would do; otherwise what is wrong, naming the port.
PortProblem CheckEncoderPort(const wxString& portName);
