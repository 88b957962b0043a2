#include "engine/station/StationTexts.h"

#include <algorithm>

#include <wx/translation.h>

namespace
{
// The first line of a box, and the port's reason on a second line when it gave one.
wxString WithReason(const wxString& firstLine, const PortProblem& problem)
{
    const wxString reason = DescribePortProblem(problem);
    return reason.empty() ? firstLine : firstLine + "\n" + reason;
}

wxString Device(const PortProblem& problem)
{
    return wxString::FromUTF8(problem.device);
}

// The words of each kind; the log keeps them untranslated, the window shows them translated.
wxString PortProblemText(const PortProblem& problem, bool translate)
{
    const auto text = [translate](const char* english) {
        return translate ? wxGetTranslation(english) : wxString(english);
    };
    switch (problem.kind)
    {
    case PortProblemKind::None:
        return wxString();
    case PortProblemKind::Missing:
        if (problem.device.empty())
            return text(wxTRANSLATE("no port is named"));
        if (!problem.suggestedName.empty())
            return wxString::Format(text(wxTRANSLATE("%s does not exist: did you mean %s?")),
                                    Device(problem), wxString::FromUTF8(problem.suggestedName));
        return wxString::Format(text(wxTRANSLATE("%s does not exist: check the cable or the "
                                                  "USB adapter")),
                                Device(problem));
    case PortProblemKind::PermissionDenied:
        return wxString::Format(text(wxTRANSLATE("%s: permission denied. The user must be a "
                                                  "member of the dialout group (adduser USER "
                                                  "dialout), then log in again")),
                                Device(problem));
    case PortProblemKind::HeldByAnotherProgram:
        if (problem.holderPid > 0 && !problem.holderName.empty())
            return wxString::Format(text(wxTRANSLATE("%s is in use by another program: %s "
                                                      "(process %d)")),
                                    Device(problem), wxString::FromUTF8(problem.holderName),
                                    static_cast<int>(problem.holderPid));
        if (problem.holderPid > 0)
            return wxString::Format(text(wxTRANSLATE("%s is in use by another program "
                                                      "(process %d)")),
                                    Device(problem), static_cast<int>(problem.holderPid));
        return wxString::Format(text(wxTRANSLATE("%s is in use by another program")),
                                Device(problem));
    case PortProblemKind::NotATerminal:
        return wxString::Format(text(wxTRANSLATE("%s is not a serial line")), Device(problem));
    case PortProblemKind::LineSettingsRefused:
        return wxString::Format(text(wxTRANSLATE("%s refused the line settings")),
                                Device(problem));
    case PortProblemKind::BadAddress:
        return wxString::Format(text(wxTRANSLATE("%s is not a network address: write "
                                                  "tcp://HOST:PORT or udp://HOST:PORT, with a "
                                                  "port from 1 to 65535")),
                                Device(problem));
    case PortProblemKind::UnknownHost:
        return wxString::Format(text(wxTRANSLATE("%s: the host name is not known")),
                                Device(problem));
    case PortProblemKind::ConnectionRefused:
        return wxString::Format(text(wxTRANSLATE("%s refused the connection: no encoder "
                                                  "listens on that port")),
                                Device(problem));
    case PortProblemKind::Unreachable:
        return wxString::Format(text(wxTRANSLATE("%s cannot be reached: check the network")),
                                Device(problem));
    case PortProblemKind::TimedOut:
        return wxString::Format(text(wxTRANSLATE("%s did not answer within 2 seconds")),
                                Device(problem));
    case PortProblemKind::EncoderRefused:
        return wxString::Format(text(wxTRANSLATE("the encoder at %s refused the message: %s "
                                                  "(code %d)")),
                                Device(problem), text(problem.systemErrorText.c_str()),
                                problem.systemError);
    case PortProblemKind::NotCheckable:
        return wxString::Format(text(wxTRANSLATE("%s cannot be checked before a send: a UDP "
                                                  "encoder answers nothing, so only a failed "
                                                  "send would show that it is not there")),
                                Device(problem));
    case PortProblemKind::Other:
        break;
    }
    return wxString::Format("%s: %s", Device(problem),
                            wxString::FromUTF8(problem.systemErrorText));
}
}

// Why a send failed, untranslated, for the log.
static wxString ReasonForLog(SendOutcome outcome, const PortProblem& problem)
{
    return problem.IsProblem() ? PortProblemText(problem, false)
                               : wxString(DescribeSendFailureReason(outcome));
}

wxString DescribePortProblem(const PortProblem& problem)
{
    return PortProblemText(problem, true);
}

wxString DescribePortProblemBriefly(const PortProblem& problem)
{
    switch (problem.kind)
    {
    case PortProblemKind::None:
        return wxString();
    case PortProblemKind::Missing:
        return wxGetTranslation("port missing");
    case PortProblemKind::PermissionDenied:
        return wxGetTranslation("permission denied");
    case PortProblemKind::HeldByAnotherProgram:
        return wxGetTranslation("port busy");
    case PortProblemKind::NotATerminal:
        return wxGetTranslation("not a serial line");
    case PortProblemKind::LineSettingsRefused:
        return wxGetTranslation("line settings refused");
    case PortProblemKind::BadAddress:
        return wxGetTranslation("bad address");
    case PortProblemKind::UnknownHost:
        return wxGetTranslation("unknown host");
    case PortProblemKind::ConnectionRefused:
        return wxGetTranslation("connection refused");
    case PortProblemKind::Unreachable:
        return wxGetTranslation("unreachable");
    case PortProblemKind::TimedOut:
        return wxGetTranslation("no answer");
    case PortProblemKind::EncoderRefused:
        return wxGetTranslation("refused by the encoder");
    case PortProblemKind::NotCheckable:
        return wxGetTranslation("cannot be checked before a send");
    case PortProblemKind::Other:
        break;
    }
    return wxGetTranslation("port error");
}

wxString DescribeSendFailureForBox(SendOutcome outcome, const PortProblem& problem)
{
    switch (outcome)
    {
    case SendOutcome::CouldNotOpen:
    case SendOutcome::CouldNotConfigure:
        return WithReason(wxGetTranslation("Could not configure the serial port"), problem);
    case SendOutcome::EncoderStalled:
    case SendOutcome::EncoderGone:
        return wxGetTranslation("The encoder stopped taking data: the send was cut short. "
                                "Check the cable and the encoder, then send again.");
    case SendOutcome::EncoderRefused:
        return WithReason(wxGetTranslation("The encoder refused the texts."), problem);
    case SendOutcome::NotAcknowledged:
        return wxGetTranslation("The encoder did not acknowledge the texts within half a "
                                "second. Check its site and encoder address, or turn "
                                "acknowledgements off (uecpack=0).");
    case SendOutcome::Interrupted:
    case SendOutcome::Sent:
    case SendOutcome::NothingToSend:
        break;
    }
    return wxString();
}

const char* DescribeSendFailureReason(SendOutcome outcome)
{
    switch (outcome)
    {
    case SendOutcome::CouldNotOpen:
        return wxTRANSLATE("the serial port could not be opened: it is missing or held by "
                           "another program");
    case SendOutcome::CouldNotConfigure:
        return wxTRANSLATE("the serial port refused its line settings");
    case SendOutcome::EncoderStalled:
        return wxTRANSLATE("the encoder stopped taking data");
    case SendOutcome::EncoderGone:
        return wxTRANSLATE("the encoder is gone: the device vanished");
    case SendOutcome::Interrupted:
        return wxTRANSLATE("the program was told to stop");
    case SendOutcome::EncoderRefused:
        return wxTRANSLATE("the encoder refused the message");
    case SendOutcome::NotAcknowledged:
        return wxTRANSLATE("the encoder did not acknowledge the message");
    case SendOutcome::Sent:
    case SendOutcome::NothingToSend:
        break;
    }
    return "";
}

wxString DescribeSongSend(SendOutcome outcome, const wxDateTime& when)
{
    // A failed send must not look like an update.
    const wxString what = IsSendFailure(outcome) ? wxGetTranslation("Send failed at ")
                                                 : wxGetTranslation("Last Update at ");
    return what + when.FormatTime();
}

wxString DescribeOperatorSend(SendOutcome outcome, const wxDateTime& when)
{
    if (outcome == SendOutcome::Sent)
        return wxGetTranslation("Sent at ") + when.FormatTime();
    if (!IsSendFailure(outcome) || outcome == SendOutcome::Interrupted)
        return wxString();
    return wxGetTranslation("Send failed at ") + when.FormatTime();
}

wxString DescribeUnattendedFailure(SendOutcome outcome, const wxDateTime& when,
                                   const PortProblem& problem)
{
    const wxString reason = problem.IsProblem()
                                ? DescribePortProblemBriefly(problem)
                                : wxGetTranslation(DescribeSendFailureReason(outcome));
    return wxString::Format(wxGetTranslation("Send failed at %s: %s"), when.FormatTime(), reason);
}

wxString DescribeFailureInFull(SendOutcome outcome, const PortProblem& problem)
{
    return problem.IsProblem() ? DescribePortProblem(problem)
                               : wxGetTranslation(DescribeSendFailureReason(outcome));
}

wxString DescribeTextsRetryForLog(SendOutcome outcome, const PortProblem& problem)
{
    return wxString::Format("Send failed: %s; the texts will be sent again",
                            ReasonForLog(outcome, problem));
}

wxString DescribeSentForLog(const wxString& ps, const wxString& rt)
{
    return wxString::Format("Sent PS \"%s\", RT \"%s\"", ps, rt);
}

wxString DescribeRecoveryForLog(const wxString& ps, const wxString& rt)
{
    return wxString::Format("Sending works again: sent PS \"%s\", RT \"%s\"", ps, rt);
}

wxString DescribeRetryForLog(SendOutcome outcome, const wxString& title,
                             const PortProblem& problem)
{
    return wxString::Format("Send failed: %s; \"%s\" will be sent again",
                            ReasonForLog(outcome, problem), title);
}

wxString DescribePortNotOpened(const PortProblem& problem)
{
    return WithReason(wxGetTranslation("The specified port couldn't be opened"), problem);
}

wxString DescribePortWorks()
{
    return wxGetTranslation("The connection works properly");
}

wxString DescribeConnected()
{
    return wxGetTranslation("Connected");
}

wxString DescribeDisconnected()
{
    return wxGetTranslation("Disconnected");
}

namespace
{
std::size_t CountProblems(const std::vector<EncoderPortCheck>& checks)
{
    std::size_t count = 0;
    for (const EncoderPortCheck& check : checks)
        count += check.problem.IsProblem();
    return count;
}

PortProblem FirstProblem(const SendReport& report)
{
    for (const EncoderSendResult& encoder : report.encoders)
        if (encoder.problem.IsProblem())
            return encoder.problem;
    return PortProblem();
}

// One encoder that failed: its port's reason names the device; any other reason is given
// after its port name.
wxString EncoderFailure(const EncoderSendResult& encoder, bool translate)
{
    if (encoder.problem.IsProblem())
        return PortProblemText(encoder.problem, translate);
    const char* reason = DescribeSendFailureReason(encoder.outcome);
    return wxString::Format("%s: %s", encoder.portName,
                            translate ? wxGetTranslation(reason) : wxString(reason));
}

wxString EncoderFailures(const SendReport& report, bool translate, const wxString& separator)
{
    wxString text;
    for (const EncoderSendResult& encoder : report.Failed())
        text += (text.empty() ? wxString() : separator) + EncoderFailure(encoder, translate);
    return text;
}

int Count(std::size_t count)
{
    return static_cast<int>(count);
}

wxString PortsNotOpenedHeading(const std::vector<EncoderPortCheck>& checks)
{
    return wxString::Format(wxGetTranslation("The ports of %d of %d encoders couldn't be "
                                             "opened:"),
                            Count(CountProblems(checks)), Count(checks.size()));
}
}

wxString DescribeSendFailureForBox(const SendReport& report)
{
    if (!report.HasSeveralEncoders())
        return DescribeSendFailureForBox(report.outcome, FirstProblem(report));
    if (!IsSendFailure(report.outcome) || report.outcome == SendOutcome::Interrupted)
        return wxString();
    return wxString::Format(wxGetTranslation("Could not send to %d of %d encoders:"),
                            Count(report.Failed().size()), Count(report.encoders.size())) +
           "\n" + EncoderFailures(report, true, "\n");
}

wxString DescribeEncodersFailed(const SendReport& report, const wxDateTime& when)
{
    return wxString::Format(wxGetTranslation("Send failed at %s: %d of %d encoders"),
                            when.FormatTime(), Count(report.Failed().size()),
                            Count(report.encoders.size()));
}

wxString DescribeEncoderFailuresInFull(const SendReport& report)
{
    return EncoderFailures(report, true, "\n");
}

wxString DescribeEncodersRetryForLog(const SendReport& report, const wxString* title)
{
    const wxString what = title ? wxString::Format("\"%s\"", *title) : wxString("the texts");
    return wxString::Format("Send failed to %d of %d encoders; %s will be sent again to them: %s",
                            Count(report.Failed().size()), Count(report.encoders.size()), what,
                            EncoderFailures(report, false, "; "));
}

wxString DescribePortsNotOpened(const std::vector<EncoderPortCheck>& checks)
{
    if (checks.size() <= 1)
        return DescribePortNotOpened(checks.empty() ? PortProblem() : checks.front().problem);
    wxString text = PortsNotOpenedHeading(checks);
    for (const EncoderPortCheck& check : checks)
        if (check.problem.IsProblem())
            text += "\n" + DescribePortProblem(check.problem);
    return text;
}

wxString DescribeConnectionTest(const std::vector<EncoderPortCheck>& checks)
{
    const auto uncheckable = [](const EncoderPortCheck& check) {
        return check.problem.kind == PortProblemKind::NotCheckable;
    };
    const bool anyProblem = CountProblems(checks) > 0;
    const bool anyUncheckable = std::any_of(checks.begin(), checks.end(), uncheckable);
    if (checks.size() <= 1)
    {
        if (anyProblem)
            return DescribePortNotOpened(checks.front().problem);
        // Never "works" for a port that no check can vouch for.
        return anyUncheckable ? DescribePortProblem(checks.front().problem) : DescribePortWorks();
    }
    wxString text = anyProblem       ? PortsNotOpenedHeading(checks)
                    : anyUncheckable ? wxGetTranslation("Every port that can be checked works:")
                                     : DescribePortWorks();
    for (const EncoderPortCheck& check : checks)
        text += "\n" + (check.problem.kind != PortProblemKind::None
                            ? DescribePortProblem(check.problem)
                            : wxString::Format(wxGetTranslation("%s: works"), check.portName));
    return text;
}

wxString DescribeMessageOnAir(int number, const wxString& text)
{
    return wxString::Format(wxGetTranslation("On air: message %d, \"%s\"."), number, text);
}
