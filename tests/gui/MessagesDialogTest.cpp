// The scheduled messages edited in their dialog, reached from the File menu: what the dialog's
// list and fields make of an operator's keys goes to the station, is stored by Save Settings,
// and a message on air is named by the status bar's tooltip while the boxes keep their texts.
#include <string>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/fileconf.h>
#include <wx/listbox.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include "support/GuiControls.h"
#include "support/GuiTestSupport.h"
#include "support/PauseStubs.h"
#include "ui/MessagesDialog.h"

namespace
{
template <typename T>
T* Named(wxWindow* dialog, const char* name)
{
    T* control = dynamic_cast<T*>(dialog->FindWindow(name));
    if (!control)
        ADD_FAILURE() << "no control named " << name;
    return control;
}

void Press(wxWindow* dialog, const char* name)
{
    wxButton* button = Named<wxButton>(dialog, name);
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

// Ticks or clears a box as a click would, with its event.
void Tick(wxWindow* dialog, const char* name, bool value)
{
    wxCheckBox* box = Named<wxCheckBox>(dialog, name);
    box->SetValue(value);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(value);
    box->ProcessWindowEvent(event);
}

void Choose(wxWindow* dialog, const char* name, int selection)
{
    wxChoice* choice = Named<wxChoice>(dialog, name);
    choice->SetSelection(selection);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(selection);
    choice->ProcessWindowEvent(event);
}

// Adds "Weekend news" for weekends at 06:00-10:00 to the PS, then "Overnight" instead of the
// title for 20 s, moves it up, and sets the title's time to 45 s. SetValue on a text box sends
// its text event, as typing does.
class FillMessagesDialog : public wxExpectModalBase<MessagesDialog, FillMessagesDialog>
{
protected:
    int OnInvoked(MessagesDialog* dialog) const override
    {
        Press(dialog, "add");
        Named<wxTextCtrl>(dialog, "text")->SetValue("Weekend news");
        for (const char* day : {"day1", "day2", "day3", "day4", "day5"})
            Tick(dialog, day, false);
        Named<wxTextCtrl>(dialog, "hours")->SetValue("06:00-10:00");
        Choose(dialog, "target", 1);

        Press(dialog, "add");
        Named<wxTextCtrl>(dialog, "text")->SetValue("Overnight");
        Tick(dialog, "instead", true);
        wxSpinCtrl* seconds = Named<wxSpinCtrl>(dialog, "seconds");
        seconds->SetValue(20);
        wxSpinEvent spun(wxEVT_SPINCTRL, seconds->GetId());
        spun.SetEventObject(seconds);
        spun.SetPosition(20);
        seconds->ProcessWindowEvent(spun);
        Press(dialog, "up");
        Named<wxSpinCtrl>(dialog, "titleSeconds")->SetValue(45);

        const wxListBox* list = Named<wxListBox>(dialog, MessagesDialog::kListName);
        if (list->GetCount() != 2 || list->GetSelection() != 0 ||
            !list->GetString(1).StartsWith("Weekend news [PS] (sat,sun 06:00-10:00)"))
            return wxID_CANCEL;
        return wxID_OK;
    }

    wxString GetDefaultDescription() const override { return "the messages dialog"; }
};

class MessagesDialogTest : public FrameOnPtyTest
{
};

TEST_F(MessagesDialogTest, EditedMessagesReachTheStationAreSavedAndNamedOnAir)
{
    wxTEST_DIALOG(ChooseMenu(m_frame, ID_MESSAGES), FillMessagesDialog());

    const StationController& station = MainFrameTestAccess::Station(*m_frame);
    ASSERT_EQ(station.GetMessages().size(), 2u);
    const ScheduledMessage& overnight = station.GetMessages()[0];
    EXPECT_EQ(overnight.text, "Overnight");
    EXPECT_TRUE(overnight.insteadOfTitle);
    EXPECT_EQ(overnight.seconds, 20);
    const ScheduledMessage& news = station.GetMessages()[1];
    EXPECT_EQ(news.target, MessageTarget::Ps);
    EXPECT_EQ(FormatMessageDays(news.schedule.days), "sat,sun");
    EXPECT_EQ(FormatMessageHours(news.schedule.hours), "06:00-10:00");
    EXPECT_EQ(station.GetRotateTitleSeconds(), 45);

    ShownMessage shown;
    wxTEST_DIALOG(ChooseMenu(m_frame, wxID_SAVE), ExpectMessageBox(shown));
    wxFileConfig saved(wxString(), wxString(), m_configHome + "/Telvio.conf", wxString(),
                       wxCONFIG_USE_LOCAL_FILE);
    EXPECT_EQ(saved.Read("message1", wxString()), "Overnight");
    EXPECT_EQ(saved.Read("message1instead", wxString()), "1");
    EXPECT_EQ(saved.Read("message1seconds", wxString()), "20");
    EXPECT_FALSE(saved.HasEntry("message1days"));
    EXPECT_EQ(saved.Read("message2", wxString()), "Weekend news");
    EXPECT_EQ(saved.Read("message2days", wxString()), "sat,sun");
    EXPECT_EQ(saved.Read("message2hours", wxString()), "06:00-10:00");
    EXPECT_EQ(saved.Read("message2target", wxString()), "ps");
    EXPECT_EQ(saved.Read("rotatetitle", wxString()), "45");

    // The overnight message stands instead of the title all day: the first tick sends it, the
    // RT box keeps what the operator typed, and the tooltip says which message is on air.
    ScopedPause noPauses;
    SelectProtocol(m_frame, kPira);
    FindControl<wxCheckBox>(m_frame, ID_SEND_CURRENT)->SetValue(true);
    wxTextCtrl* rt = FindControl<wxTextCtrl>(m_frame, ID_RT_TEXT);
    rt->SetValue("Typed RT");
    ClickButton(m_frame, ID_CONNECT);
    ASSERT_TRUE(station.IsConnected());
    MainFrameTestAccess::Timer(*m_frame).Stop();
    MainFrameTestAccess::StopWatch(*m_frame);
    MainFrameTestAccess::Tick(*m_frame);
    EXPECT_NE(m_pty.ReadAvailable(150).find("RT1=Overnight\r"), std::string::npos);
    EXPECT_EQ(rt->GetValue(), "Typed RT");
    EXPECT_EQ(m_frame->GetStatusBar()->GetToolTipText(), "On air: message 1, \"Overnight\".");
}
}  // namespace
