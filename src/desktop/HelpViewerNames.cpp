#include "desktop/HelpViewerNames.h"

#include <gtk/gtk.h>
#include <wx/toolbar.h>
#include <wx/window.h>

namespace
{
wxToolBar* FindToolBar(wxWindow* window)
{
    if (wxToolBar* bar = wxDynamicCast(window, wxToolBar))
        return bar;
    for (wxWindow* child : window->GetChildren())
        if (wxToolBar* bar = FindToolBar(child))
            return bar;
    return nullptr;
}

// The toolkit's bar, or the handle box that holds it when the bar can be undocked.
GtkToolbar* ToolbarWidget(wxToolBar* bar)
{
    GtkWidget* widget = static_cast<GtkWidget*>(bar->GetHandle());
    if (widget && GTK_IS_BIN(widget))
        widget = gtk_bin_get_child(GTK_BIN(widget));
    return widget && GTK_IS_TOOLBAR(widget) ? GTK_TOOLBAR(widget) : nullptr;
}

void NameWidget(GtkWidget* widget, const wxString& name)
{
    if (AtkObject* object = gtk_widget_get_accessible(widget))
        atk_object_set_name(object, name.utf8_str());
}
}

void NameToolbarButtons(wxWindow* top)
{
    wxToolBar* bar = top ? FindToolBar(top) : nullptr;
    GtkToolbar* toolbar = bar ? ToolbarWidget(bar) : nullptr;
    if (!toolbar)
        return;
    // The toolkit puts one GTK item on the bar for each of its tools, separators included, in
    // the same order.
    const int items = gtk_toolbar_get_n_items(toolbar);
    for (int position = 0; position < items && position < int(bar->GetToolsCount()); ++position)
    {
        const wxToolBarToolBase* tool = bar->GetToolByPos(position);
        GtkToolItem* item = gtk_toolbar_get_nth_item(toolbar, position);
        if (!tool || tool->IsSeparator() || tool->GetShortHelp().empty() || !item)
            continue;
        NameWidget(GTK_WIDGET(item), tool->GetShortHelp());
        if (GtkWidget* button = gtk_bin_get_child(GTK_BIN(item)))
            NameWidget(button, tool->GetShortHelp());
    }
}
