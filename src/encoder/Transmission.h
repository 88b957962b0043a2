#pragma once

#include <wx/string.h>

#include "platform/SerialPort.h"

constexpr unsigned kPiraBaudRate = 2400;
constexpr unsigned kPcsElectronicsBaudRate = 14400;

// The start of every send: opens the named port exclusively and sets its line to the rate,
// 8N1, raw. On failure the operator is told "Could not configure the serial port", the port is
// left closed and false comes back: nothing may be written then.
bool BeginTransmission(SerialPort& port, const wxString& portName, unsigned baudRate);
