#pragma once

#include <chrono>
#include <optional>

#include <wx/string.h>

// The service manager's notify protocol (sd_notify): nothing happens when the service was not
// started with NOTIFY_SOCKET.
namespace SystemdNotifier
{
void Ready(const wxString& status);
// A reload begins (with the monotonic clock's time, which the manager requires), and it is
// over: the new configuration is in force, or the old one stays. "systemctl reload" waits from
// the one to the other.
void Reloading();
void Reloaded();
void Status(const wxString& status);
void Stopping();
void Watchdog();

// How often to tell the watchdog the service is alive (half its interval), when it is on.
std::optional<std::chrono::milliseconds> WatchdogPeriod();
}
