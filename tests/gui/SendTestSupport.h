#pragma once

#include <atomic>
#include <string>
#include <thread>

#include <wx/string.h>

#include "support/GuiTestSupport.h"
#include "support/PtyPair.h"

// Indexes of the protocol choice.
constexpr int kPcsElectronics = 0;
constexpr int kPira = 1;

// The frame's controls, set as the operator would set them.
void SetPortName(MainFrame* frame, const wxString& portName);
void SelectProtocol(MainFrame* frame, int index);  // wxNOT_FOUND leaves nothing selected
void SelectDelay(MainFrame* frame, const wxString& delay);  // "" leaves nothing selected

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

// A frame, not shown, whose port box names a fresh pseudo-terminal, with the delay at "5".
class FrameOnPtyTest : public GuiTest
{
protected:
    void SetUp() override;

    PtyPair m_pty;
    MainFrame* m_frame = nullptr;
};
