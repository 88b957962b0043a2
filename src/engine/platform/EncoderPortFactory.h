#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/EncoderPort.h"

// The one place that tells a network encoder's name (tcp://, udp://) from a serial device's and
// makes the port for it, not yet open.
std::unique_ptr<EncoderPort> MakeEncoderPort(const std::string& portName);

// Tests put a port double in place of every port made from now on; an empty maker restores the
// real ports. Returns the maker it replaces.
using EncoderPortMaker = std::function<std::unique_ptr<EncoderPort>(const std::string& portName)>;
EncoderPortMaker SetEncoderPortMaker(EncoderPortMaker maker);
