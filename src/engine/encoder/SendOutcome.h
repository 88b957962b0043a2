#pragma once

// How one transmission ended. Only Sent means every byte reached the port.
enum class SendOutcome
{
    Sent,
    NothingToSend,       // no protocol chosen: nothing is opened, nothing is reported
    CouldNotOpen,        // missing, not a device, or held by another program
    CouldNotConfigure,   // not a terminal, or it refused the line settings
    EncoderStalled,      // a write or the drain made no progress within the stall limit
    EncoderGone,         // a write failed: the device vanished (USB adapter unplugged)
    Interrupted,         // the program was told to stop (platform/Interruption.h)
    EncoderRefused,      // the encoder answered that it did not take a message (UECP)
    NotAcknowledged,     // acknowledgements were asked for and the encoder gave none in time
};

inline bool IsSendFailure(SendOutcome outcome)
{
    return outcome != SendOutcome::Sent && outcome != SendOutcome::NothingToSend;
}
