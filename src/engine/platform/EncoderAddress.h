#pragma once

#include <cstdint>
#include <string>

// How an encoder is reached: a serial device, or over the network.
enum class EncoderTransport
{
    Device,
    Tcp,
    Udp,
};

// What a port-box text names. "tcp://HOST:PORT" and "udp://HOST:PORT" (the scheme in any case;
// HOST a name, an IPv4 address or an IPv6 address in brackets; PORT 1 to 65535) name an encoder
// on the network; any other text names a device (platform/SerialPort.h maps it to a path).
struct EncoderAddress
{
    EncoderTransport transport = EncoderTransport::Device;
    // A network name that does not say a host and a port properly: it is refused as it is,
    // never taken for a device path.
    bool malformed = false;
    std::string host;  // without the brackets of an IPv6 address
    std::uint16_t port = 0;

    bool IsNetwork() const { return transport != EncoderTransport::Device; }
};

EncoderAddress ParseEncoderAddress(const std::string& portName);
