#include "support/PortProblemPrint.h"

void PrintTo(PortProblemKind kind, std::ostream* os)
{
    switch (kind)
    {
    case PortProblemKind::None: *os << "None"; return;
    case PortProblemKind::Missing: *os << "Missing"; return;
    case PortProblemKind::PermissionDenied: *os << "PermissionDenied"; return;
    case PortProblemKind::HeldByAnotherProgram: *os << "HeldByAnotherProgram"; return;
    case PortProblemKind::NotATerminal: *os << "NotATerminal"; return;
    case PortProblemKind::LineSettingsRefused: *os << "LineSettingsRefused"; return;
    case PortProblemKind::BadAddress: *os << "BadAddress"; return;
    case PortProblemKind::UnknownHost: *os << "UnknownHost"; return;
    case PortProblemKind::ConnectionRefused: *os << "ConnectionRefused"; return;
    case PortProblemKind::Unreachable: *os << "Unreachable"; return;
    case PortProblemKind::TimedOut: *os << "TimedOut"; return;
    case PortProblemKind::NotCheckable: *os << "NotCheckable"; return;
    case PortProblemKind::Other: *os << "Other"; return;
    case PortProblemKind::EncoderRefused: *os << "EncoderRefused"; return;
    }
    *os << "PortProblemKind(" << static_cast<int>(kind) << ")";
}
