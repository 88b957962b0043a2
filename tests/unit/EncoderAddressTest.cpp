// Which port-box texts name an encoder on the network, and which of those are refused as
// malformed instead of being taken for a device path.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/EncoderAddress.h"

namespace
{
struct AddressCase
{
    const char* name;
    EncoderTransport transport;
    bool malformed;
    const char* host;
    unsigned port;
};

void PrintTo(const AddressCase& c, std::ostream* os)
{
    *os << '"' << c.name << '"';
}

class EncoderAddressTest : public testing::TestWithParam<AddressCase>
{
};

TEST_P(EncoderAddressTest, TellsDevicesFromNetworkNames)
{
    const AddressCase& c = GetParam();
    const EncoderAddress address = ParseEncoderAddress(c.name);
    EXPECT_EQ(address.transport, c.transport);
    EXPECT_EQ(address.malformed, c.malformed);
    EXPECT_EQ(address.host, c.host);
    EXPECT_EQ(address.port, c.port);
}

constexpr auto Device = EncoderTransport::Device;
constexpr auto Tcp = EncoderTransport::Tcp;
constexpr auto Udp = EncoderTransport::Udp;

const AddressCase kAddressCases[] = {
    // Good names: a host name, IPv4, bracketed IPv6 (a zone too), the whole port range.
    {"tcp://h:1", Tcp, false, "h", 1},
    {"tcp://encoder.lan:4001", Tcp, false, "encoder.lan", 4001},
    {"udp://127.0.0.1:65535", Udp, false, "127.0.0.1", 65535},
    {"udp://[::1]:4001", Udp, false, "::1", 4001},
    {"tcp://[fe80::1%eth0]:4001", Tcp, false, "fe80::1%eth0", 4001},
    {"TCP://h:4001", Tcp, false, "h", 4001},
    {"Udp://h:4001", Udp, false, "h", 4001},
    // Malformed network names: refused as they are, never a device.
    {"tcp://h", Tcp, true, "", 0},
    {"tcp://h:", Tcp, true, "", 0},
    {"tcp://h:0", Tcp, true, "", 0},
    {"tcp://h:70000", Tcp, true, "", 0},
    {"tcp://h:065536", Tcp, true, "", 0},
    {"tcp://h:+80", Tcp, true, "", 0},
    {"tcp://h:80x", Tcp, true, "", 0},
    {"tcp://:4001", Tcp, true, "", 0},
    {"tcp://", Tcp, true, "", 0},
    {"udp://", Udp, true, "", 0},
    {"tcp://[::1", Tcp, true, "", 0},
    {"tcp://[::1]", Tcp, true, "", 0},
    {"tcp://[::1]4001", Tcp, true, "", 0},
    {"tcp://[]:4001", Tcp, true, "", 0},
    {"tcp://[encoder]:4001", Tcp, true, "", 0},
    {"tcp://::1:4001", Tcp, true, "", 0},
    {"tcp://h:4001/", Tcp, true, "", 0},
    {"tcp://h/x:4001", Tcp, true, "", 0},
    // Devices stay devices, whatever they look like.
    {"COM1", Device, false, "", 0},
    {"ttyUSB0", Device, false, "", 0},
    {"/dev/serial/by-id/usb-FTDI:1", Device, false, "", 0},
    {"tcp:h:4001", Device, false, "", 0},
    {"tcp", Device, false, "", 0},
    {"", Device, false, "", 0},
};

INSTANTIATE_TEST_SUITE_P(Names, EncoderAddressTest, testing::ValuesIn(kAddressCases));
}
