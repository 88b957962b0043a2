// The main window as built: its controls in creation (tab) order, its menus, status bar and size
// rules, how its groups come out on screen, and the About and Exit commands.
#include <memory>
#include <vector>

#include <wx/accel.h>
#include <wx/combobox.h>
#include <wx/config.h>
#include <wx/statbox.h>
#include <wx/tokenzr.h>

#include "support/GuiControls.h"
#include "support/GuiTestSupport.h"

namespace
{
constexpr int kAnyId = wxID_ANY;  // created with wxID_ANY: the toolkit gave it an id of its own

struct ExpectedChild
{
    wxClassInfo* kind;
    int id;
    const char* label;  // null where the control has no label of its own
};

// clang-format off
const std::vector<ExpectedChild>& CreationOrder()
{
    static const std::vector<ExpectedChild> order = {
        {wxCLASSINFO(wxStaticBox),   kAnyId,             "RDS details"},
        {wxCLASSINFO(wxStaticText),  kAnyId,             "PS:"},
        {wxCLASSINFO(wxTextCtrl),    ID_PS_TEXT,         nullptr},
        {wxCLASSINFO(wxButton),      ID_SEND_PS,         "Send"},
        {wxCLASSINFO(wxStaticText),  kAnyId,             "Delay:"},
        {wxCLASSINFO(wxChoice),      kAnyId,             nullptr},
        {wxCLASSINFO(wxRadioButton), ID_SPLIT_PS,        "Split PS"},
        {wxCLASSINFO(wxRadioButton), ID_SCROLL_PS,       "Scroll PS"},
        {wxCLASSINFO(wxStaticText),  kAnyId,             "RT:"},
        {wxCLASSINFO(wxTextCtrl),    ID_RT_TEXT,         nullptr},
        {wxCLASSINFO(wxButton),      ID_SEND_RT,         "Send"},
        {wxCLASSINFO(wxStaticText),  kAnyId,             "Static text:"},
        {wxCLASSINFO(wxTextCtrl),    ID_STATIC_TEXT,     nullptr},
        {wxCLASSINFO(wxStaticBox),   kAnyId,             "Display Current Song"},
        {wxCLASSINFO(wxCheckBox),    ID_SEND_CURRENT,    "Send the current song"},
        {wxCLASSINFO(wxStaticText),  kAnyId,             "Field to use:"},
        {wxCLASSINFO(wxRadioButton), ID_SEND_TO_PS,      "Send to PS"},
        {wxCLASSINFO(wxRadioButton), ID_SEND_TO_RT,      "Send to RT"},
        {wxCLASSINFO(wxStaticBox),   kAnyId,             "COM Settings"},
        {wxCLASSINFO(wxStaticText),  kAnyId,             "COM Port:"},
        {wxCLASSINFO(wxComboBox),    ID_COM_PORT,        nullptr},
        {wxCLASSINFO(wxStaticText),  kAnyId,             "Protocol:"},
        {wxCLASSINFO(wxChoice),      ID_PROTOCOL,        nullptr},
        {wxCLASSINFO(wxButton),      ID_CONNECT,         "Connect"},
        {wxCLASSINFO(wxButton),      ID_TEST_CONNECTION, "Test connection"},
    };
    return order;
}
// clang-format on

wxArrayString Items(const wxItemContainerImmutable& list)
{
    wxArrayString items;
    for (unsigned i = 0; i < list.GetCount(); ++i)
        items.Add(list.GetString(i));
    return items;
}

wxArrayString Strings(std::initializer_list<const char*> texts)
{
    wxArrayString strings;
    for (const char* text : texts)
        strings.Add(text);
    return strings;
}

class MainWindowTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_frame = CreateMainFrame();
        m_panel = m_frame->FindWindow(ID_PS_TEXT)->GetParent();
    }

    wxWindow* Child(size_t index) { return m_panel->GetChildren()[index]; }
    wxRect Rect(wxWindow* window) { return window->GetRect(); }
    wxRect Rect(int id) { return m_frame->FindWindow(id)->GetRect(); }
    wxChoice* Delay() { return wxDynamicCast(Child(5), wxChoice); }

    MainFrame* m_frame = nullptr;
    wxWindow* m_panel = nullptr;
};

TEST_F(MainWindowTest, ControlsAreCreatedInTabOrderOnOnePanel)
{
    ASSERT_EQ(m_frame, m_panel->GetParent());
    EXPECT_TRUE(m_panel->IsKindOf(wxCLASSINFO(wxPanel)));
    EXPECT_TRUE(m_panel->HasFlag(wxTAB_TRAVERSAL));

    const std::vector<ExpectedChild>& order = CreationOrder();
    ASSERT_EQ(order.size(), m_panel->GetChildren().size());
    for (size_t i = 0; i < order.size(); ++i)
    {
        SCOPED_TRACE(i);
        wxWindow* child = Child(i);
        EXPECT_TRUE(child->IsKindOf(order[i].kind))
            << child->GetClassInfo()->GetClassName() << " instead of "
            << order[i].kind->GetClassName();
        if (order[i].id == kAnyId)
        {
            EXPECT_LT(child->GetId(), 0) << "a fixed id where the toolkit should choose";
        }
        else
        {
            EXPECT_EQ(order[i].id, child->GetId());
        }
        if (order[i].label)
        {
            EXPECT_EQ(order[i].label, child->GetLabel());
        }
    }

    // Each pair of radio buttons is a group of its own.
    EXPECT_TRUE(m_frame->FindWindow(ID_SPLIT_PS)->HasFlag(wxRB_GROUP));
    EXPECT_FALSE(m_frame->FindWindow(ID_SCROLL_PS)->HasFlag(wxRB_GROUP));
    EXPECT_TRUE(m_frame->FindWindow(ID_SEND_TO_PS)->HasFlag(wxRB_GROUP));
    EXPECT_FALSE(m_frame->FindWindow(ID_SEND_TO_RT)->HasFlag(wxRB_GROUP));
}

TEST_F(MainWindowTest, ListsHoldTheirFixedItems)
{
    ASSERT_NE(Delay(), nullptr);
    EXPECT_EQ(Strings({"1", "2", "3", "4", "5", "6", "7", "8", "9"}), Items(*Delay()));

    wxComboBox* port = FindControl<wxComboBox>(m_frame, ID_COM_PORT);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(Strings({"COM1", "COM2", "COM3", "COM4", "COM5"}), Items(*port));
    // Editable: any device name may be typed.
    EXPECT_FALSE(port->HasFlag(wxCB_READONLY));

    wxChoice* protocol = FindControl<wxChoice>(m_frame, ID_PROTOCOL);
    ASSERT_NE(protocol, nullptr);
    EXPECT_EQ(Strings({"Pcs-Electronics", "Pira", "UECP"}), Items(*protocol));
}

// What a first start shows, with nothing stored.
TEST_F(MainWindowTest, FirstStartShowsTheDefaults)
{
    for (int id : {ID_PS_TEXT, ID_RT_TEXT, ID_STATIC_TEXT})
        EXPECT_EQ("", wxDynamicCast(m_frame->FindWindow(id), wxTextCtrl)->GetValue());
    EXPECT_EQ("1", Delay()->GetStringSelection());
    EXPECT_TRUE(FindControl<wxRadioButton>(m_frame, ID_SPLIT_PS)->GetValue());
    EXPECT_TRUE(FindControl<wxRadioButton>(m_frame, ID_SEND_TO_RT)->GetValue());
    EXPECT_FALSE(FindControl<wxCheckBox>(m_frame, ID_SEND_CURRENT)->GetValue());
    EXPECT_EQ("", FindControl<wxComboBox>(m_frame, ID_COM_PORT)->GetValue());
    EXPECT_EQ(0, FindControl<wxChoice>(m_frame, ID_PROTOCOL)->GetSelection());
    EXPECT_EQ("", m_frame->GetStatusBar()->GetStatusText(0));
}

// ---- menus and status bar ----

struct ExpectedItem
{
    int id;
    const char* label;
    int accelFlags;
    int accelKey;  // 0: no accelerator
};

void ExpectItems(wxMenu* menu, const std::vector<ExpectedItem>& expected)
{
    ASSERT_EQ(expected.size(), menu->GetMenuItemCount());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(expected[i].label ? expected[i].label : "separator");
        wxMenuItem* item = menu->FindItemByPosition(i);
        if (!expected[i].label)
        {
            EXPECT_TRUE(item->IsSeparator());
            continue;
        }
        EXPECT_EQ(expected[i].id, item->GetId());
        EXPECT_EQ(expected[i].label, item->GetItemLabel());
        EXPECT_EQ(wxITEM_NORMAL, item->GetKind());
        std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        if (expected[i].accelKey == 0)
        {
            EXPECT_EQ(nullptr, accel);
            continue;
        }
        ASSERT_NE(nullptr, accel);
        EXPECT_EQ(expected[i].accelFlags, accel->GetFlags());
        EXPECT_EQ(expected[i].accelKey, accel->GetKeyCode());
    }
}

TEST_F(MainWindowTest, MenusHoldTheirItemsAndAccelerators)
{
    wxMenuBar* bar = m_frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(3u, bar->GetMenuCount());
    EXPECT_EQ("&File", bar->GetMenuLabel(0));
    EXPECT_EQ("&Language", bar->GetMenuLabel(1));
    EXPECT_EQ("&Help", bar->GetMenuLabel(2));

    ExpectItems(bar->GetMenu(0), {{wxID_SAVE, "&Save Settings\tCtrl+S", wxACCEL_CTRL, 'S'},
                                  {ID_STATION_IDENTITY, "Station &identity...\tCtrl+I",
                                   wxACCEL_CTRL, 'I'},
                                  {ID_MESSAGES, "&Messages...\tCtrl+M", wxACCEL_CTRL, 'M'},
                                  {ID_CHARSET_MENU, "&Character set", 0, 0},
                                  {ID_HIDE_WINDOW, "&Hide window\tCtrl+H", wxACCEL_CTRL, 'H'},
                                  {wxID_SEPARATOR, nullptr, 0, 0},
                                  {wxID_EXIT, "&Exit\tAlt+F4", wxACCEL_ALT, WXK_F4}});
    ExpectItems(bar->GetMenu(2), {{wxID_HELP, "&Contents\tF1", wxACCEL_NORMAL, WXK_F1},
                                  {wxID_ABOUT, "&About...", 0, 0}});

    // The Language menu ends with English; its items use the language range.
    wxMenu* languages = bar->GetMenu(1);
    ASSERT_GE(languages->GetMenuItemCount(), 1u);
    for (wxMenuItem* item : languages->GetMenuItems())
    {
        EXPECT_GE(item->GetId(), ID_LANGUAGE_FIRST);
        EXPECT_LE(item->GetId(), ID_LANGUAGE_LAST);
    }
    EXPECT_EQ("English", languages->GetMenuItems().back()->GetItemLabelText());
}

TEST_F(MainWindowTest, StatusBarHasOneFieldWithASizeGrip)
{
    wxStatusBar* status = m_frame->GetStatusBar();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(1, status->GetFieldsCount());
    EXPECT_TRUE(status->HasFlag(wxSTB_SIZEGRIP));
}

// ---- size and layout ----

TEST_F(MainWindowTest, OpensAtItsFittedSizeWithAFixedHeight)
{
    const wxSize size = m_frame->GetSize();
    EXPECT_NE(wxSize(400, 369), size);
    EXPECT_EQ(size, m_frame->GetMinSize());
    EXPECT_EQ(wxSize(wxDefaultCoord, size.y), m_frame->GetMaxSize());

    // The fitted size is the one the contents need: everything shows, nothing is spare.
    const wxSize needed = m_panel->GetSizer()->GetMinSize();
    EXPECT_EQ(needed, m_frame->GetClientSize());

    // Wider is allowed, narrower and another height are not.
    m_frame->SetSize(size.x + 120, size.y + 80);
    EXPECT_EQ(wxSize(size.x + 120, size.y), m_frame->GetSize());
    m_frame->SetSize(size.x - 60, size.y - 40);
    EXPECT_EQ(size, m_frame->GetSize());
}

// A label cut short or a control outside its box is a fault a screenshot shows at once.
TEST_F(MainWindowTest, EveryControlShowsWholeInsideItsBox)
{
    const wxRect panelRect(m_panel->GetClientSize());
    wxWindow* box = nullptr;
    for (wxWindow* child : m_panel->GetChildren())
    {
        SCOPED_TRACE(child->GetLabel().utf8_string() + " / " + std::to_string(child->GetId()));
        EXPECT_TRUE(panelRect.Contains(child->GetRect()));
        const wxSize best = child->GetBestSize();
        EXPECT_GE(child->GetSize().x, best.x);
        EXPECT_GE(child->GetSize().y, best.y);

        if (child->IsKindOf(wxCLASSINFO(wxStaticBox)))
        {
            box = child;
        }
        else if (box && child->GetId() != ID_CONNECT && child->GetId() != ID_TEST_CONNECTION)
        {
            EXPECT_TRUE(box->GetRect().Contains(child->GetRect()))
                << "outside the box " << box->GetLabel().utf8_string();
        }
    }
}

TEST_F(MainWindowTest, GroupsLineUp)
{
    // The three boxes span the panel alike.
    wxRect boxes[3];
    int found = 0;
    for (wxWindow* child : m_panel->GetChildren())
        if (child->IsKindOf(wxCLASSINFO(wxStaticBox)))
            boxes[found++] = child->GetRect();
    ASSERT_EQ(3, found);
    for (const wxRect& box : boxes)
    {
        EXPECT_EQ(boxes[0].x, box.x);
        EXPECT_EQ(boxes[0].width, box.width);
    }
    EXPECT_LT(boxes[0].GetBottom(), boxes[1].y);
    EXPECT_LT(boxes[1].GetBottom(), boxes[2].y);

    // The RDS rows share their columns.
    EXPECT_EQ(Rect(ID_PS_TEXT).x, Rect(ID_RT_TEXT).x);
    EXPECT_EQ(Rect(ID_PS_TEXT).x, Rect(ID_STATIC_TEXT).x);
    EXPECT_EQ(Rect(ID_PS_TEXT).width, Rect(ID_RT_TEXT).width);
    EXPECT_EQ(Rect(ID_PS_TEXT).x, Rect(Delay()).x);
    EXPECT_EQ(Rect(ID_SEND_PS).x, Rect(ID_SEND_RT).x);
    EXPECT_EQ(Rect(ID_COM_PORT).x, Rect(ID_PROTOCOL).x);
    EXPECT_EQ(Rect(ID_COM_PORT).width, Rect(ID_PROTOCOL).width);

    // Each label sits level with the control of its row.
    const std::pair<size_t, wxRect> rows[] = {{1, Rect(ID_PS_TEXT)},      {4, Rect(Delay())},
                                              {8, Rect(ID_RT_TEXT)},      {11, Rect(ID_STATIC_TEXT)},
                                              {15, Rect(ID_SEND_TO_PS)},  {19, Rect(ID_COM_PORT)},
                                              {21, Rect(ID_PROTOCOL)}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(Child(row.first)->GetLabel().utf8_string());
        const int labelMiddle = Rect(Child(row.first)).y + Rect(Child(row.first)).height / 2;
        EXPECT_NEAR(row.second.y + row.second.height / 2, labelMiddle, 1);
    }

    // The button row is centred under the boxes.
    const int left = Rect(ID_CONNECT).x - boxes[2].x;
    const int right = boxes[2].GetRight() - Rect(ID_TEST_CONNECTION).GetRight();
    EXPECT_NEAR(left, right, 1);
}

// ---- menu commands ----

TEST_F(MainWindowTest, AboutNamesTheProgramItsMakerAndTheCharacterSet)
{
    ShownMessage shown;
    wxTEST_DIALOG(ChooseMenu(m_frame, wxID_ABOUT), ExpectMessageBox(shown, wxID_OK));

    ASSERT_TRUE(shown.shown);
    EXPECT_EQ("Telvio", shown.caption);
    EXPECT_EQ(wxICON_INFORMATION, shown.style & wxICON_MASK);
    EXPECT_TRUE(shown.style & wxOK);
    EXPECT_FALSE(shown.style & (wxCANCEL | wxYES_NO));

    const wxArrayString lines = wxSplit(shown.message, '\n', '\0');
    ASSERT_EQ(7u, lines.size());
    EXPECT_EQ("Telvio 1.1", lines[0]);
    EXPECT_FALSE(lines[1].empty());
    EXPECT_EQ("", lines[2]);
    EXPECT_EQ("", lines[3]);
    EXPECT_NE(wxNOT_FOUND, lines[4].Find("Melvank"));
    EXPECT_EQ("", lines[5]);
    EXPECT_EQ("Texts go to the encoder in ISO-8859-1 (latin1).", lines[6]);
}

TEST_F(MainWindowTest, ExitDestroysTheWindowAndSavesNothing)
{
    FindControl<wxTextCtrl>(m_frame, ID_PS_TEXT)->ChangeValue("unsaved");

    ChooseMenu(m_frame, wxID_EXIT);

    EXPECT_TRUE(WaitFor([] { return wxTopLevelWindows.empty(); }, 2000));
    delete wxConfigBase::Set(nullptr);  // what the toolkit does at the end of the run
    EXPECT_FALSE(wxFileExists(m_configHome + "/Telvio.conf"));
}

// The tests' application has no help controller: F1 must then do nothing at all.
TEST_F(MainWindowTest, HelpContentsWithoutAControllerDoesNothing)
{
    ChooseMenu(m_frame, wxID_HELP);
    ProcessEventsAndIdle();
    EXPECT_EQ(1u, wxTopLevelWindows.size());
}
}
