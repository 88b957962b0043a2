#include "station/StationTexts.h"

#include <wx/translation.h>

wxString DescribeSendFailureForBox(SendOutcome outcome)
{
    switch (outcome)
    {
    case SendOutcome::CouldNotOpen:
    case SendOutcome::CouldNotConfigure:
        return wxGetTranslation("Could not configure the serial port");
    case SendOutcome::EncoderStalled:
    case SendOutcome::EncoderGone:
        return wxGetTranslation("The encoder stopped taking data: the send was cut short. "
                                "Check the cable and the encoder, then send again.");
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

wxString DescribeUnattendedFailure(SendOutcome outcome, const wxDateTime& when)
{
    return wxString::Format(wxGetTranslation("Send failed at %s: %s"), when.FormatTime(),
                            wxGetTranslation(DescribeSendFailureReason(outcome)));
}

wxString DescribeRetryForLog(SendOutcome outcome, const wxString& title)
{
    return wxString::Format("Send failed: %s; \"%s\" will be sent again",
                            DescribeSendFailureReason(outcome), title);
}

wxString DescribeTextsRetryForLog(SendOutcome outcome)
{
    return wxString::Format("Send failed: %s; the texts will be sent again",
                            DescribeSendFailureReason(outcome));
}

wxString DescribeSentForLog(const wxString& ps, const wxString& rt)
{
    return wxString::Format("Sent PS \"%s\", RT \"%s\"", ps, rt);
}

wxString DescribeRecoveryForLog(const wxString& ps, const wxString& rt)
{
    return wxString::Format("Sending works again: sent PS \"%s\", RT \"%s\"", ps, rt);
}

wxString DescribePortNotOpened()
{
    return wxGetTranslation("The specified port couldn't be opened");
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
