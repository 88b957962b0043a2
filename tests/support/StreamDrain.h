#pragma once

#include <atomic>
#include <string>
#include <thread>

#include <wx/string.h>

#include "support/PtyPair.h"

// Test texts are written as UTF-8 literals; embedded zero bytes survive.
wxString FromUtf8(const std::string& text);

// Reads the master on a thread of its own while a send runs, so a send larger than the pty's
// buffer never blocks the sender waiting for a reader.
class StreamDrain
{
public:
    explicit StreamDrain(PtyPair& pty);
    ~StreamDrain();
    StreamDrain(const StreamDrain&) = delete;
    StreamDrain& operator=(const StreamDrain&) = delete;

    // Stops reading once the line has gone quiet and returns everything that arrived.
    std::string Finish();

private:
    PtyPair& m_pty;
    std::atomic<bool> m_stop{false};
    std::string m_bytes;
    std::thread m_reader;
};
