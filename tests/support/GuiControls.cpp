#include "support/GuiControls.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/combobox.h>

void SetPortName(MainFrame* frame, const wxString& portName)
{
    wxComboBox* port = FindControl<wxComboBox>(frame, ID_COM_PORT);
    ASSERT_NE(port, nullptr);
    port->SetValue(portName);
}

void SelectProtocol(MainFrame* frame, int index)
{
    wxChoice* protocol = FindControl<wxChoice>(frame, ID_PROTOCOL);
    ASSERT_NE(protocol, nullptr);
    protocol->SetSelection(index);
}

void SelectDelay(MainFrame* frame, const wxString& delay)
{
    wxChoice* choice = MainFrameTestAccess::Delay(*frame);
    ASSERT_NE(choice, nullptr);
    if (delay.empty())
        choice->SetSelection(wxNOT_FOUND);
    else
        choice->SetStringSelection(delay);
    EXPECT_EQ(choice->GetStringSelection(), delay);
}

void FrameOnPtyTest::SetUp()
{
    GuiTest::SetUp();
    ASSERT_TRUE(m_pty.IsOpen());
    m_frame = CreateMainFrame(false);
    SetPortName(m_frame, m_pty.SlavePath());
    SelectDelay(m_frame, "5");
}
