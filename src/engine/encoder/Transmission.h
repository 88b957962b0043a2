#pragma once

#include <memory>
#include <string>

#include <wx/string.h>

#include "engine/encoder/PauseSchedule.h"
#include "engine/encoder/SendOutcome.h"
#include "engine/platform/EncoderPort.h"

// One self-contained use of the port: open, configure, write and pause, close. The first
// failure ends it: later writes are skipped, and End() reports that failure. The port is a
// serial device, or an encoder on the network for a tcp:// or udp:// name
// (platform/EncoderPortFactory.h); the bytes, the pauses and the outcomes are the same.
class Transmission
{
public:
    // Opens the named port exclusively and sets its line to the rate, 8N1, raw; or connects to
    // the encoder on the network.
    Transmission(const wxString& portName, unsigned baudRate);
    ~Transmission() { End(); }
    Transmission(const Transmission&) = delete;
    Transmission& operator=(const Transmission&) = delete;

    // False once anything failed: nothing more may be written then.
    bool IsGoing() const;

    // Writes the bytes when the transmission is still going and returns once they have left
    // the line; true when they all went out.
    bool Write(const std::string& bytes);

    // The protocol's pause after a message, counted from when the message left the line and
    // kept to the schedule (PauseSchedule.h); skipped once the transmission has failed.
    void Pause(unsigned long milliseconds);

    // Waits up to timeoutMs for the encoder's answer, a message that ends in the byte end, and
    // returns what came (empty when nothing did; the last message when several did). Reads
    // nothing once the transmission has failed.
    std::string ReadAnswer(unsigned char end, int timeoutMs);

    // Ends the transmission with a failure the encoder reported: later writes are skipped.
    void Fail(SendOutcome outcome);

    // Drains and closes the port (once) and says how the whole transmission went.
    SendOutcome End();

    // Why the port would not open or take its line settings (CouldNotOpen, CouldNotConfigure);
    // kind None when it did. Names the device, or the network name, either way.
    const PortProblem& GetPortProblem() const;

private:
    bool IsPortOpen() const;

    std::unique_ptr<EncoderPort> m_port;
    SendOutcome m_outcome = SendOutcome::Sent;
    PauseSchedule m_schedule;
};
