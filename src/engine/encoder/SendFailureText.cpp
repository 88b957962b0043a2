#include "encoder/SendFailureText.h"

#include <wx/translation.h>

const char* DescribeSendFailure(SendOutcome outcome)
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
    case SendOutcome::Sent:
    case SendOutcome::NothingToSend:
        break;
    }
    return "";
}
