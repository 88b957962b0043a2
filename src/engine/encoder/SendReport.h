#pragma once

#include <cstddef>
#include <vector>

#include <wx/string.h>

#include "engine/encoder/SendOutcome.h"
#include "engine/platform/PortProblem.h"

// How one send went at one listed encoder.
struct EncoderSendResult
{
    wxString portName;  // as the list names it
    // NothingToSend: the send did not go to this encoder (a retry for the others only).
    SendOutcome outcome = SendOutcome::NothingToSend;
    PortProblem problem;  // why its port would not open or take its settings
};

// How one send went at every listed encoder, in the order of the list. The overall outcome is
// Sent only when every encoder the send went to took it; otherwise Interrupted when the program
// was told to stop, else the outcome of the first encoder that failed.
struct SendReport
{
    SendOutcome outcome = SendOutcome::NothingToSend;
    std::vector<EncoderSendResult> encoders;

    bool HasSeveralEncoders() const { return encoders.size() > 1; }

    std::vector<EncoderSendResult> Failed() const
    {
        std::vector<EncoderSendResult> failed;
        for (const EncoderSendResult& encoder : encoders)
            if (IsSendFailure(encoder.outcome))
                failed.push_back(encoder);
        return failed;
    }
};

// Whether one listed encoder's port would do right now: kind None when it would.
struct EncoderPortCheck
{
    wxString portName;
    PortProblem problem;
};

// What the checks of a port list come to: the first listed port's problem that would not do;
// when all would, the first port's (kind None, naming its device). checks is never empty.
inline const PortProblem& FirstPortProblem(const std::vector<EncoderPortCheck>& checks)
{
    for (const EncoderPortCheck& check : checks)
        if (check.problem.IsProblem())
            return check.problem;
    return checks.front().problem;
}
