// The station's identity edited in its dialog, reached from the File menu: what the dialog
// sets goes to the station's link and is stored with the settings; a field left "not sent"
// stores no key.
#include <vector>

#include <wx/choice.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/textctrl.h>

#include "support/GuiTestSupport.h"
#include "ui/StationIdentityDialog.h"

namespace
{
template <typename T>
std::vector<T*> ChildrenOf(wxWindow* parent)
{
    std::vector<T*> found;
    for (wxWindow* child : parent->GetChildren())
        if (T* control = dynamic_cast<T*>(child))
            found.push_back(control);
    return found;
}

// Fills the dialog as an operator would: PI, PTY 10, PTYN, TP on, MS music; TA and DI left
// "not sent".
class FillIdentityDialog : public wxExpectModalBase<StationIdentityDialog, FillIdentityDialog>
{
protected:
    int OnInvoked(StationIdentityDialog* dialog) const override
    {
        const std::vector<wxTextCtrl*> texts = ChildrenOf<wxTextCtrl>(dialog);
        const std::vector<wxChoice*> choices = ChildrenOf<wxChoice>(dialog);
        if (texts.size() != 2 || choices.size() != 5)
            return wxID_CANCEL;
        texts[0]->ChangeValue("c201");
        texts[1]->ChangeValue("Jazz");
        choices[0]->SetSelection(11);  // "(not sent)", then 0..31
        choices[1]->SetSelection(2);   // TP on
        choices[3]->SetSelection(2);   // music
        return wxID_OK;
    }

    wxString GetDefaultDescription() const override { return "the station identity dialog"; }
};

class StationIdentityDialogTest : public GuiTest
{
};

TEST_F(StationIdentityDialogTest, EditedIdentityReachesTheLinkAndIsSaved)
{
    MainFrame* frame = CreateMainFrame(false);
    wxTEST_DIALOG(ChooseMenu(frame, ID_STATION_IDENTITY), FillIdentityDialog());

    const StationIdentity& identity =
        MainFrameTestAccess::Station(*frame).GetLinkSettings().identity;
    EXPECT_EQ(identity.pi, 0xC201);
    EXPECT_EQ(identity.pty, 10);
    EXPECT_EQ(identity.ptyn, wxString("Jazz"));
    EXPECT_EQ(identity.tp, true);
    EXPECT_EQ(identity.ta, std::nullopt);
    EXPECT_EQ(identity.ms, true);
    EXPECT_EQ(identity.di, std::nullopt);

    ShownMessage shown;
    wxTEST_DIALOG(ChooseMenu(frame, wxID_SAVE), ExpectMessageBox(shown));
    wxFileConfig saved(wxString(), wxString(), m_configHome + "/Telvio.conf", wxString(),
                       wxCONFIG_USE_LOCAL_FILE);
    EXPECT_EQ(saved.Read("pi", wxString()), "C201");
    EXPECT_EQ(saved.Read("pty", wxString()), "10");
    EXPECT_EQ(saved.Read("ptyn", wxString()), "Jazz");
    EXPECT_EQ(saved.Read("tp", wxString()), "1");
    EXPECT_EQ(saved.Read("ms", wxString()), "1");
    EXPECT_FALSE(saved.HasEntry("ta"));
    EXPECT_FALSE(saved.HasEntry("di"));
}

// The protocol choice keeps its two entries where they were and gains UECP as the third.
TEST_F(StationIdentityDialogTest, ProtocolChoiceOffersUecpThird)
{
    MainFrame* frame = CreateMainFrame(false);
    wxChoice* protocol = dynamic_cast<wxChoice*>(frame->FindWindow(ID_PROTOCOL));
    ASSERT_NE(protocol, nullptr);
    ASSERT_EQ(protocol->GetCount(), 3u);
    EXPECT_EQ(protocol->GetString(0), "Pcs-Electronics");
    EXPECT_EQ(protocol->GetString(1), "Pira");
    EXPECT_EQ(protocol->GetString(2), "UECP");
}
}
