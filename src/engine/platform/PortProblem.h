#pragma once

#include <string>

#include <sys/types.h>

// Why a serial port could not be opened or set up, or an encoder on the network could not be
// reached. Each kind is a different thing for the user to do (plug the adapter in, join the
// device's group, close the other program, pick another port, start the encoder), so the
// words for it are chosen by whoever shows it, from the kind and these details.
enum class PortProblemKind
{
    None,
    Missing,               // no such device (ENOENT, ENODEV, ENXIO), or no port named at all
    PermissionDenied,      // EACCES, EPERM: this user may not open it (not in its group)
    HeldByAnotherProgram,  // a lock, the exclusive flag or an open descriptor of another process
    NotATerminal,          // a plain file, a folder or a pipe: no line to send on
    LineSettingsRefused,   // a terminal that would not take the rate or 8N1
    // An encoder on the network (tcp:// or udp://):
    BadAddress,            // a network name without a proper host and port (1 to 65535)
    UnknownHost,           // the host name has no address
    ConnectionRefused,     // nothing listens on that port (ECONNREFUSED)
    Unreachable,           // no route to the host or its network (ENETUNREACH, EHOSTUNREACH)
    TimedOut,              // no answer within the bound: the name lookup or the connection
    Other,                 // any other error of the system: see systemError
    // The encoder itself:
    EncoderRefused,        // it refused a message: systemError holds its code (UECP)
    // No problem, and no assurance either: a check before a send cannot tell whether the port
    // works (a UDP encoder answers nothing, so only a send can be refused).
    NotCheckable,
};

struct PortProblem
{
    PortProblemKind kind = PortProblemKind::None;
    // The path the port name maps to ("COM1" is /dev/ttyS0), or a network name as written
    // ("tcp://encoder.lan:4001"); empty when no port was named.
    std::string device;
    // Missing: the network name the port name probably meant ("tcp://192.0.2.20:4001" for a
    // name typed as "192.0.2.20:4001"); empty when it looks like no such name.
    std::string suggestedName;
    // The node that path leads to through links (/dev/serial/by-id/... is /dev/ttyUSB0); empty
    // when the path leads nowhere or the name is a network one.
    std::string deviceNode;
    // HeldByAnotherProgram: the holding process, 0 when it cannot be told (a lock file still
    // being written, a process this user may not look into), and its program name as the
    // process table gives it (/proc/<pid>/comm, at most 15 characters), empty when unreadable.
    pid_t holderPid = 0;
    std::string holderName;
    // The errno of the call that failed and the C library's text for it; 0 and empty when the
    // problem was found without a failing call (a live lock, an open descriptor elsewhere).
    int systemError = 0;
    std::string systemErrorText;

    // NotCheckable is no problem: the port is used, and a send tells whether it works.
    bool IsProblem() const
    {
        return kind != PortProblemKind::None && kind != PortProblemKind::NotCheckable;
    }
};
