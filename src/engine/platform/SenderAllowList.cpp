#include "engine/platform/SenderAllowList.h"

#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>

namespace
{
std::string Trim(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::array<std::uint8_t, 16> MapIpv4(const in_addr& address)
{
    std::array<std::uint8_t, 16> mapped{};
    mapped[10] = 0xff;
    mapped[11] = 0xff;
    std::memcpy(&mapped[12], &address, 4);
    return mapped;
}

std::optional<AllowedNetwork> ParseItem(const std::string& item)
{
    const std::size_t slash = item.find('/');
    const std::string address = item.substr(0, slash);
    AllowedNetwork network;
    int widest = 0;
    in_addr v4;
    in6_addr v6;
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1)
    {
        network.address = MapIpv4(v4);
        widest = 32;
    }
    else if (inet_pton(AF_INET6, address.c_str(), &v6) == 1)
    {
        std::memcpy(network.address.data(), &v6, 16);
        widest = 128;
    }
    else
    {
        return std::nullopt;
    }
    int bits = widest;
    if (slash != std::string::npos)
    {
        const std::string digits = item.substr(slash + 1);
        if (digits.empty() || digits.size() > 3 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        bits = std::stoi(digits);
        if (bits > widest)
            return std::nullopt;
    }
    network.prefixBits = bits + (128 - widest);
    return network;
}

bool SamePrefix(const std::array<std::uint8_t, 16>& a, const std::array<std::uint8_t, 16>& b,
                int bits)
{
    int byte = 0;
    for (; bits >= 8; bits -= 8, ++byte)
        if (a[byte] != b[byte])
            return false;
    if (bits == 0)
        return true;
    const std::uint8_t mask = static_cast<std::uint8_t>(0xff << (8 - bits));
    return (a[byte] & mask) == (b[byte] & mask);
}

std::optional<std::array<std::uint8_t, 16>> SenderBytes(const sockaddr* sender)
{
    if (sender->sa_family == AF_INET)
        return MapIpv4(reinterpret_cast<const sockaddr_in*>(sender)->sin_addr);
    if (sender->sa_family == AF_INET6)
    {
        std::array<std::uint8_t, 16> bytes{};
        std::memcpy(bytes.data(), &reinterpret_cast<const sockaddr_in6*>(sender)->sin6_addr, 16);
        return bytes;
    }
    return std::nullopt;
}
}

std::optional<SenderAllowList> ParseSenderAllowList(const std::string& text)
{
    SenderAllowList list;
    std::size_t start = 0;
    while (start <= text.size())
    {
        const std::size_t comma = text.find(',', start);
        const std::string item =
            Trim(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        const std::optional<AllowedNetwork> network = ParseItem(item);
        if (!network)
            return std::nullopt;
        list.push_back(*network);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return list;
}

bool IsSenderAllowed(const SenderAllowList& list, const sockaddr* sender)
{
    const std::optional<std::array<std::uint8_t, 16>> bytes = SenderBytes(sender);
    if (!bytes)
        return false;
    for (const AllowedNetwork& network : list)
        if (SamePrefix(network.address, *bytes, network.prefixBits))
            return true;
    return false;
}

std::string DescribeSenderAddress(const sockaddr* sender)
{
    char text[INET6_ADDRSTRLEN] = "";
    if (sender->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(sender)->sin_addr, text,
                  sizeof text);
    else if (sender->sa_family == AF_INET6)
    {
        const in6_addr& address = reinterpret_cast<const sockaddr_in6*>(sender)->sin6_addr;
        // A dual-stack socket's IPv4 sender reads as the address it was sent from.
        if (IN6_IS_ADDR_V4MAPPED(&address))
            inet_ntop(AF_INET, &address.s6_addr[12], text, sizeof text);
        else
            inet_ntop(AF_INET6, &address, text, sizeof text);
    }
    return text;
}
