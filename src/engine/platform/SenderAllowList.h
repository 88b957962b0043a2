#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <sys/socket.h>

// The senders that may push now-playing lines: addresses and networks ("192.0.2.7",
// "10.1.0.0/16", "::1", "fd00::/8"). IPv4 is kept as an IPv4-mapped IPv6 address, so a sender
// that reaches a dual-stack socket as ::ffff:192.0.2.7 matches 192.0.2.7.
struct AllowedNetwork
{
    std::array<std::uint8_t, 16> address{};
    int prefixBits = 128;

    bool operator==(const AllowedNetwork& other) const
    {
        return address == other.address && prefixBits == other.prefixBits;
    }
};

using SenderAllowList = std::vector<AllowedNetwork>;

// Loopback only: 127.0.0.0/8 and ::1.
constexpr const char* kDefaultSenderAllowList = "127.0.0.0/8,::1";

// A comma-separated list, spaces around each item ignored; nothing when an item is no address
// or network, or the list is empty.
std::optional<SenderAllowList> ParseSenderAllowList(const std::string& text);

// Whether the sender (an AF_INET or AF_INET6 address) is in the list.
bool IsSenderAllowed(const SenderAllowList& list, const sockaddr* sender);

// The sender's address as text, for the log ("192.0.2.7", "2001:db8::1").
std::string DescribeSenderAddress(const sockaddr* sender);
