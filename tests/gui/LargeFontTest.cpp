// The main window with an 18 pt desktop font: every control gets the room its text needs and the
// window's fitted size grows to hold them.
#include <gtk/gtk.h>

#include "support/GuiTestSupport.h"

namespace
{
// What GTK itself asks for the native widget, free of the size wx has imposed on it.
wxSize NativeNaturalSize(wxWindow* window)
{
    GtkWidget* widget = static_cast<GtkWidget*>(window->GetHandle());
    int width = -1;
    int height = -1;
    gtk_widget_get_size_request(widget, &width, &height);
    gtk_widget_set_size_request(widget, -1, -1);
    GtkRequisition natural;
    gtk_widget_get_preferred_size(widget, nullptr, &natural);
    gtk_widget_set_size_request(widget, width, height);
    return wxSize(natural.width, natural.height);
}

wxString Describe(wxWindow* window)
{
    return wxString(window->GetClassInfo()->GetClassName()) + " \"" + window->GetLabel() + "\" #" +
           wxString::Format("%d", window->GetId());
}

class LargeFontTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        InstallHost(m_home);
        g_object_get(gtk_settings_get_default(), "gtk-font-name", &m_desktopFont, nullptr);
    }

    void TearDown() override
    {
        GuiTest::TearDown();
        SetDesktopFont(m_desktopFont);
        g_free(m_desktopFont);
    }

    // As the desktop's settings would set it; windows made afterwards take it up.
    static void SetDesktopFont(const char* font)
    {
        g_object_set(gtk_settings_get_default(), "gtk-font-name", font, nullptr);
    }

    wxSize FittedSize()
    {
        MainFrame* frame = CreateMainFrame();
        const wxSize size = frame->GetSize();
        frame->Destroy();
        WaitFor([] { return wxTopLevelWindows.empty(); }, 2000);
        return size;
    }

    gchar* m_desktopFont = nullptr;
};

TEST_F(LargeFontTest, EveryControlFitsItsRectangleAndTheWindowGrows)
{
    SetDesktopFont("Sans 10");
    const wxSize normal = FittedSize();

    SetDesktopFont("Sans 18");
    MainFrame* frame = CreateMainFrame();
    wxTextCtrl* ps = wxDynamicCast(frame->FindWindow(ID_PS_TEXT), wxTextCtrl);
    ASSERT_NE(ps, nullptr);
    ASSERT_EQ(18, ps->GetFont().GetPointSize()) << "the desktop font did not reach the window";

    wxWindow* panel = frame->FindWindow(ID_PS_TEXT)->GetParent();
    for (wxWindow* control : panel->GetChildren())
    {
        SCOPED_TRACE(Describe(control).utf8_string());
        const wxRect rect = control->GetRect();
        const wxSize best = control->GetBestSize();
        const wxSize natural = NativeNaturalSize(control);
        EXPECT_LE(best.GetWidth(), rect.GetWidth());
        EXPECT_LE(best.GetHeight(), rect.GetHeight());
        EXPECT_LE(natural.GetWidth(), rect.GetWidth()) << "GTK needs more width than it got";
        EXPECT_LE(natural.GetHeight(), rect.GetHeight()) << "GTK needs more height than it got";
        // A text box must hold a whole line of its font.
        if (wxDynamicCast(control, wxTextCtrl))
        {
            EXPECT_GT(rect.GetHeight(), control->GetCharHeight());
        }
        // Every control lies inside the panel, so the window shows all of it.
        EXPECT_TRUE(wxRect(panel->GetClientSize()).Contains(rect));
    }

    const wxSize large = frame->GetSize();
    EXPECT_GT(large.GetWidth(), normal.GetWidth());
    EXPECT_GT(large.GetHeight(), normal.GetHeight());
    EXPECT_EQ(large, frame->GetMinSize()) << "the fitted size is the window's smallest";
}
}
