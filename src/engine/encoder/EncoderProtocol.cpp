#include "engine/encoder/EncoderProtocol.h"

ProtocolTiming GetProtocolTiming(EncoderProtocol protocol)
{
    switch (protocol)
    {
    case EncoderProtocol::Pira:
        return {2400, 500};
    case EncoderProtocol::PcsElectronics:
        break;
    }
    // 14400 is no standard rate; the port sets it through termios2.
    return {14400, 10};
}

std::optional<EncoderProtocol> ProtocolFromChoiceIndex(long index)
{
    switch (index)
    {
    case 0:
        return EncoderProtocol::PcsElectronics;
    case 1:
        return EncoderProtocol::Pira;
    default:
        return std::nullopt;
    }
}
