#include "engine/encoder/EncoderProtocol.h"

ProtocolTiming GetProtocolTiming(EncoderProtocol protocol)
{
    switch (protocol)
    {
    case EncoderProtocol::Pira:
        return {2400, 500};
    case EncoderProtocol::Uecp:
        // The standard's own rate; "uecpbaud" may set another.
        return {9600, 20};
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
    case 2:
        return EncoderProtocol::Uecp;
    default:
        return std::nullopt;
    }
}

std::optional<EncoderProtocol> ProtocolFromName(const wxString& name)
{
    const wxString lower = wxString(name).Trim(true).Trim(false).Lower();
    if (lower == "pcs" || lower == "0")
        return EncoderProtocol::PcsElectronics;
    if (lower == "pira" || lower == "1")
        return EncoderProtocol::Pira;
    if (lower == "uecp" || lower == "2")
        return EncoderProtocol::Uecp;
    return std::nullopt;
}
