// The smallest program the toolkit can show a window with: the yardstick for the program's
// start-up time and memory.
#include <wx/wx.h>

class MinimalApp : public wxApp
{
public:
    bool OnInit() override
    {
        (new wxFrame(nullptr, wxID_ANY, "Minimal"))->Show(true);
        return true;
    }
};

wxIMPLEMENT_APP(MinimalApp);
