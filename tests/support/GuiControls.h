#pragma once

#include <string>

#include <wx/string.h>

#include "support/GuiTestSupport.h"
#include "support/PtyPair.h"
#include "support/StreamDrain.h"

// Indexes of the protocol choice.
constexpr int kPcsElectronics = 0;
constexpr int kPira = 1;

// The control with this identifier in the window, as its class; null (and a test failure) when
// there is none or it is of another class.
template <typename Control>
Control* FindControl(wxWindow* top, int id)
{
    Control* control = dynamic_cast<Control*>(top->FindWindow(id));
    if (!control)
        ADD_FAILURE() << "no control of the expected class with identifier " << id;
    return control;
}

// The frame's controls, set as the operator would set them.
void SetPortName(MainFrame* frame, const wxString& portName);
void SelectProtocol(MainFrame* frame, int index);  // wxNOT_FOUND leaves nothing selected
void SelectDelay(MainFrame* frame, const wxString& delay);  // "" leaves nothing selected

// A frame, not shown, whose port box names a fresh pseudo-terminal, with the delay at "5".
class FrameOnPtyTest : public GuiTest
{
protected:
    void SetUp() override;

    PtyPair m_pty;
    MainFrame* m_frame = nullptr;
};
