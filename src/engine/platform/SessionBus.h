#pragma once

#include <string>

// The session bus's address when one is there: DBUS_SESSION_BUS_ADDRESS's value, else the
// runtime folder's "bus" socket (where systemd's user manager puts it) as "unix:path=...";
// empty when there is none. Never "autolaunch:", which would start a bus daemon of its own for
// a program that only wanted to ask one.
std::string FindSessionBusAddress(const char* busAddressVariable, const char* runtimeDir);

// The same, from this process's environment.
std::string FindSessionBusAddress();
