// The main window's controls as assistive technology sees them: what each is called and what it
// does. Visible labels stay as they are; only what GTK's accessibility objects say is set here.
#include "ui/AccessibleNames.h"

#include <initializer_list>

#include <gtk/gtk.h>

#include <wx/combobox.h>

#include "ui/MainFrame.h"

namespace
{
AtkObject* AccessibleOf(wxWindow* window)
{
    GtkWidget* widget = static_cast<GtkWidget*>(window->GetHandle());
    return widget ? gtk_widget_get_accessible(widget) : nullptr;
}

// A control's name taken from the label before it: "COM Port:" names the box "COM Port".
wxString NameFromLabel(const wxString& label)
{
    wxString name = wxControl::RemoveMnemonics(label);
    name.Trim();
    if (name.EndsWith(":"))
        name.RemoveLast();
    return name.Trim();
}

// The label created just before the control, if it is one.
wxStaticText* LabelBefore(wxWindow* control)
{
    return wxDynamicCast(control->GetPrevSibling(), wxStaticText);
}

// Names the control after its label and ties the two together, so that the label is what a
// screen reader says on reaching the control itself, not only a part inside it.
void NameByLabel(wxWindow* control)
{
    wxStaticText* label = LabelBefore(control);
    if (!label)
        return;
    SetAccessibleName(control, NameFromLabel(label->GetLabel()));
    AtkObject* controlObject = AccessibleOf(control);
    AtkObject* labelObject = AccessibleOf(label);
    if (controlObject && labelObject)
    {
        atk_object_add_relationship(controlObject, ATK_RELATION_LABELLED_BY, labelObject);
        atk_object_add_relationship(labelObject, ATK_RELATION_LABEL_FOR, controlObject);
    }
}

void CollectToggleButton(GtkWidget* widget, gpointer found)
{
    if (GTK_IS_TOGGLE_BUTTON(widget))
        *static_cast<GtkWidget**>(found) = widget;
    else if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), CollectToggleButton, found);
}

void Describe(GtkWidget* widget, const wxString& name, const wxString& description)
{
    AtkObject* object = gtk_widget_get_accessible(widget);
    atk_object_set_name(object, name.utf8_str());
    atk_object_set_description(object, description.utf8_str());
}

// A GtkComboBox takes the keyboard focus in parts of its own: the toggle button that opens the
// list and, where the box is editable, the entry beside it. Screen readers announce the part,
// which GTK leaves nameless, so each part carries the label's name too.
void DescribeComboParts(wxWindow* combo, const wxString& description)
{
    wxStaticText* label = LabelBefore(combo);
    if (!label)
        return;
    const wxString name = NameFromLabel(label->GetLabel());
    GtkWidget* box = static_cast<GtkWidget*>(combo->GetHandle());
    GtkWidget* button = nullptr;
    gtk_container_forall(GTK_CONTAINER(box), CollectToggleButton, &button);
    if (button)
        Describe(button, name, description);
    if (GtkWidget* entry = gtk_bin_get_child(GTK_BIN(box)); entry && GTK_IS_ENTRY(entry))
        Describe(entry, name, description);
}
}

void SetAccessibleName(wxWindow* window, const wxString& name)
{
    if (AtkObject* object = AccessibleOf(window))
        atk_object_set_name(object, name.utf8_str());
}

void SetAccessibleDescription(wxWindow* window, const wxString& description)
{
    if (AtkObject* object = AccessibleOf(window))
        atk_object_set_description(object, description.utf8_str());
}

void SetStatusBarRole(wxWindow* window)
{
    if (AtkObject* object = AccessibleOf(window))
        atk_object_set_role(object, ATK_ROLE_STATUSBAR);
}

void MainFrame::DescribeControls()
{
    // Both buttons read "Send" on screen; their names tell them apart. Each sends both texts.
    SetAccessibleName(m_sendPsButton, wxGetTranslation("Send PS"));
    SetAccessibleName(m_sendRtButton, wxGetTranslation("Send RadioText"));
    // The text boxes and the port box have no name of their own: their labels name them. The
    // choices keep GTK's name, the item chosen, as screen readers expect of a choice.
    const std::initializer_list<wxWindow*> labelled = {m_psText, m_rtText, m_staticText, m_comPort};
    for (wxWindow* box : labelled)
        NameByLabel(box);

    const struct
    {
        wxWindow* control;
        const char* description;
    } descriptions[] = {
        {m_psText, wxTRANSLATE("The station name that receivers show (PS).")},
        {m_sendPsButton, wxTRANSLATE("Sends the PS and the RadioText to the encoder now.")},
        {m_delay, wxTRANSLATE("How many seconds each page of the PS stays on the display.")},
        {m_splitPs, wxTRANSLATE("A long PS is shown word by word.")},
        {m_scrollPs, wxTRANSLATE("A long PS scrolls one character at a time.")},
        {m_rtText, wxTRANSLATE("The longer text that receivers show (RadioText).")},
        {m_sendRtButton, wxTRANSLATE("Sends the PS and the RadioText to the encoder now.")},
        {m_staticText,
         wxTRANSLATE("Sent instead of a song title when the now-playing file has none.")},
        {m_sendCurrent, wxTRANSLATE("While connected, every new song title is sent by itself.")},
        {m_sendToPs, wxTRANSLATE("Song titles go to the PS.")},
        {m_sendToRt, wxTRANSLATE("Song titles go to the RadioText.")},
        {m_comPort, wxTRANSLATE("The encoder's port: a serial port such as COM1 or ttyUSB0, or "
                                "tcp://HOST:PORT or udp://HOST:PORT; several separated by ;.")},
        {m_protocol, wxTRANSLATE("The protocol the encoder speaks.")},
        {FindWindow(ID_CONNECT),
         wxTRANSLATE("Connects to the encoder, or disconnects while connected.")},
        {m_testButton, wxTRANSLATE("Checks that the port can be opened.")},
        {m_statusBar, wxTRANSLATE("The connection state and the time of the last update.")},
    };
    for (const auto& entry : descriptions)
    {
        const wxString description = wxGetTranslation(entry.description);
        SetAccessibleDescription(entry.control, description);
        if (entry.control == m_delay || entry.control == m_comPort || entry.control == m_protocol)
            DescribeComboParts(entry.control, description);
    }
}
