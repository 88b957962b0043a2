#pragma once

#include <chrono>
#include <optional>

#include <wx/string.h>

// The service manager's notify protocol (sd_notify): nothing happens when the service was not
// started with NOTIFY_SOCKET.
namespace SystemdNotifier
{
void Ready(const wxString& status);
void Status(const wxString& status);
void Stopping();
void Watchdog();

// How often to tell the watchdog the service is alive (half its interval), when it is on.
std::optional<std::chrono::milliseconds> WatchdogPeriod();
}
