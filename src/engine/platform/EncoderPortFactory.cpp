#include "engine/platform/EncoderPortFactory.h"

#include "engine/platform/EncoderAddress.h"
#include "engine/platform/NetworkPort.h"
#include "engine/platform/SerialPort.h"

namespace
{
EncoderPortMaker s_maker;
}

std::unique_ptr<EncoderPort> MakeEncoderPort(const std::string& portName)
{
    if (s_maker)
        return s_maker(portName);
    if (ParseEncoderAddress(portName).IsNetwork())
        return std::make_unique<NetworkPort>();
    return std::make_unique<SerialPort>();
}

EncoderPortMaker SetEncoderPortMaker(EncoderPortMaker maker)
{
    EncoderPortMaker previous = std::move(s_maker);
    s_maker = std::move(maker);
    return previous;
}
