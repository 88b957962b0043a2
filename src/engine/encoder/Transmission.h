#pragma once

#include <string>

#include <wx/string.h>

#include "encoder/PauseSchedule.h"
#include "encoder/SendOutcome.h"
#include "platform/SerialPort.h"

// One self-contained use of the port: open, configure, write and pause, close. The first
// failure ends it: later writes are skipped, and End() reports that failure.
class Transmission
{
public:
    // Opens the named port exclusively and sets its line to the rate, 8N1, raw.
    Transmission(const wxString& portName, unsigned baudRate);
    ~Transmission() { End(); }
    Transmission(const Transmission&) = delete;
    Transmission& operator=(const Transmission&) = delete;

    // False once anything failed: nothing more may be written then.
    bool IsGoing() const { return m_outcome == SendOutcome::Sent && m_port.IsOpen(); }

    // Writes the bytes when the transmission is still going; true when they all went out.
    bool Write(const std::string& bytes);

    // The protocol's pause after a message, kept to a fixed schedule from the first write;
    // skipped once the transmission has failed.
    void Pause(unsigned long milliseconds);

    // Drains and closes the port (once) and says how the whole transmission went.
    SendOutcome End();

    // Why the port would not open or take its line settings (CouldNotOpen, CouldNotConfigure);
    // kind None when it did. Names the device either way.
    const PortProblem& GetPortProblem() const { return m_port.GetProblem(); }

private:
    SerialPort m_port;
    SendOutcome m_outcome = SendOutcome::Sent;
    PauseSchedule m_schedule;
};
