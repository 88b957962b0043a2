#include "engine/platform/EncoderAddress.h"

#include <cctype>

#include <arpa/inet.h>

namespace
{
bool StartsWithScheme(const std::string& text, const char* scheme)
{
    std::size_t i = 0;
    for (; scheme[i] != '\0'; ++i)
    {
        if (i >= text.size() ||
            std::tolower(static_cast<unsigned char>(text[i])) != static_cast<unsigned char>(scheme[i]))
            return false;
    }
    return true;
}

// Decimal digits only, 1 to 65535.
bool ParsePort(const std::string& text, std::uint16_t& port)
{
    if (text.empty() || text.size() > 5)
        return false;
    unsigned long value = 0;
    for (const char c : text)
    {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    if (value < 1 || value > 65535)
        return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}

// An IPv6 address as written between brackets, with an optional zone ("fe80::1%eth0").
bool IsIpv6Literal(const std::string& text)
{
    const std::string address = text.substr(0, text.find('%'));
    in6_addr parsed;
    return inet_pton(AF_INET6, address.c_str(), &parsed) == 1;
}

bool ParseHostAndPort(const std::string& rest, EncoderAddress& address)
{
    std::string host;
    std::string port;
    if (!rest.empty() && rest[0] == '[')
    {
        const std::size_t close = rest.find(']');
        if (close == std::string::npos || close + 1 >= rest.size() || rest[close + 1] != ':')
            return false;
        host = rest.substr(1, close - 1);
        if (!IsIpv6Literal(host))
            return false;
        port = rest.substr(close + 2);
    }
    else
    {
        // Without brackets the host holds no colon: an IPv6 address must be bracketed.
        const std::size_t colon = rest.find(':');
        if (colon == std::string::npos || rest.find(':', colon + 1) != std::string::npos)
            return false;
        host = rest.substr(0, colon);
        port = rest.substr(colon + 1);
        if (host.empty() || host.find_first_of("[]/") != std::string::npos)
            return false;
    }
    if (!ParsePort(port, address.port))
        return false;
    address.host = host;
    return true;
}
}

EncoderAddress ParseEncoderAddress(const std::string& portName)
{
    EncoderAddress address;
    if (StartsWithScheme(portName, "tcp://"))
        address.transport = EncoderTransport::Tcp;
    else if (StartsWithScheme(portName, "udp://"))
        address.transport = EncoderTransport::Udp;
    else
        return address;
    if (!ParseHostAndPort(portName.substr(6), address))
    {
        address.malformed = true;
        address.host.clear();
        address.port = 0;
    }
    return address;
}
