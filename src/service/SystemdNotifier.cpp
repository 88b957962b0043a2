#include "service/SystemdNotifier.h"

#include <algorithm>
#include <string>

#include <time.h>

#include <systemd/sd-daemon.h>

#include "service/ServiceLog.h"

namespace
{
void Notify(const std::string& state)
{
    sd_notify(0, state.c_str());
}

// A status is one line of the notify datagram: a newline in it would start another field.
std::string StatusField(const wxString& status)
{
    return "STATUS=" + MakeLogLine(status);
}
}

namespace SystemdNotifier
{
void Ready(const wxString& status)
{
    Notify("READY=1\n" + StatusField(status));
}

void Reloading()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const unsigned long long microseconds =
        static_cast<unsigned long long>(now.tv_sec) * 1000000ULL +
        static_cast<unsigned long long>(now.tv_nsec) / 1000ULL;
    Notify("RELOADING=1\nMONOTONIC_USEC=" + std::to_string(microseconds));
}

void Reloaded()
{
    Notify("READY=1");
}

void Status(const wxString& status)
{
    Notify(StatusField(status));
}

void Stopping()
{
    Notify("STOPPING=1");
}

void Watchdog()
{
    Notify("WATCHDOG=1");
}

std::optional<std::chrono::milliseconds> WatchdogPeriod()
{
    uint64_t microseconds = 0;
    if (sd_watchdog_enabled(0, &microseconds) <= 0 || microseconds == 0)
        return std::nullopt;
    return std::chrono::milliseconds(std::max<uint64_t>(microseconds / 2000, 1));
}
}
