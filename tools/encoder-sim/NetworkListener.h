#pragma once

#include <optional>
#include <string>

// Where the simulator listens when it plays an encoder on the network instead of a serial
// one: "tcp:HOST:PORT" or "udp:HOST:PORT", HOST an address (an IPv6 one in brackets) or a name,
// PORT 0 to 65535 (0: any free port, announced once bound).
struct ListenAddress
{
    bool udp = false;
    std::string host;  // without brackets
    std::string port;
};

// Nothing when the text is not of that form.
std::optional<ListenAddress> ParseListenAddress(const std::string& text);

// Binds a socket to the address (and listens on it, for TCP); -1 with the reason in error.
// announced is the port name a sender uses for it, with the port actually bound
// ("tcp://127.0.0.1:40123").
int OpenListener(const ListenAddress& address, std::string& announced, std::string& error);
