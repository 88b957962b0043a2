#include "desktop/AppIcon.h"
#include "ui/MainFrame.h"

void MainFrame::OnHideWindow(wxCommandEvent&)
{
    // Without a notification area nothing would lead back to a hidden window, so the window
    // is only minimised then.
    if (!wxTaskBarIcon::IsAvailable() || !m_taskBarIcon.SetIcon(LoadApplicationIcon(), "Telvio"))
    {
        Iconize(true);
        return;
    }
    Hide();
}
