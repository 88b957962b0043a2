#pragma once

#include <cstddef>
#include <string>

#include "engine/platform/PortProblem.h"
#include "engine/platform/PortWriteStatus.h"

// One use of an encoder's port, from open to close: a serial device (platform/SerialPort.h) or
// an encoder on the network (platform/NetworkPort.h). A transmission uses either the same way.
class EncoderPort
{
public:
    virtual ~EncoderPort() = default;

    // False when the port cannot be used; GetProblem() then says why.
    virtual bool Open(const std::string& portName) = 0;
    virtual bool IsOpen() const = 0;

    // What an open port that has not been written to says about a send: kind None when it would
    // take one; NotATerminal for a path that is no serial line; NotCheckable when only a send
    // could tell (a datagram's peer answers nothing before one).
    virtual PortProblemKind CheckBeforeSend() const = 0;

    // Sets the line to the rate, 8N1, raw; a port without a line takes any rate. False when it
    // refuses; GetProblem() then says why.
    virtual bool ConfigureLine(unsigned baudRate) = 0;

    // Why the last Open or ConfigureLine failed, kind None when neither did; names the port
    // either way and outlives Close().
    virtual const PortProblem& GetProblem() const = 0;

    // Writes every byte in order; never blocks for good (platform/BoundedIo.h).
    virtual PortWriteStatus Write(const void* data, std::size_t size) = 0;
    PortWriteStatus Write(const std::string& bytes) { return Write(bytes.data(), bytes.size()); }

    // Returns once what was written has left the line, so that a pause after it is silence on
    // the line; bounded like a write. A port without a line returns at once.
    virtual PortWriteStatus WaitUntilSent() = 0;

    // Reads what the encoder sent back (platform/PortRead.h): up to size bytes, waiting up to
    // timeoutMs for the first; 0 when nothing came, -1 on an error.
    virtual long Read(void* data, std::size_t size, int timeoutMs) = 0;

    // Waits until the written bytes have left, within the bound, and releases the port.
    virtual PortWriteStatus Close() = 0;
};
