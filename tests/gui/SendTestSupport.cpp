#include "SendTestSupport.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/combobox.h>


void SetPortName(MainFrame* frame, const wxString& portName)
{
    wxComboBox* port = dynamic_cast<wxComboBox*>(frame->FindWindow(ID_COM_PORT));
    ASSERT_NE(port, nullptr);
    port->SetValue(portName);
}

void SelectProtocol(MainFrame* frame, int index)
{
    wxChoice* protocol = dynamic_cast<wxChoice*>(frame->FindWindow(ID_PROTOCOL));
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

wxString FromUtf8(const std::string& text)
{
    return wxString::FromUTF8(text.data(), text.size());
}

StreamDrain::StreamDrain(PtyPair& pty) : m_pty(pty)
{
    m_reader = std::thread([this] {
        while (!m_stop)
            m_bytes += m_pty.ReadAvailable(20);
    });
}

StreamDrain::~StreamDrain()
{
    Finish();
}

std::string StreamDrain::Finish()
{
    m_stop = true;
    if (m_reader.joinable())
    {
        m_reader.join();
        m_bytes += m_pty.ReadAvailable(50);
    }
    return m_bytes;
}

void FrameOnPtyTest::SetUp()
{
    GuiTest::SetUp();
    ASSERT_TRUE(m_pty.IsOpen());
    m_frame = CreateMainFrame(false);
    SetPortName(m_frame, m_pty.SlavePath());
    SelectDelay(m_frame, "5");
}
