#pragma once

#include <optional>

#include <wx/string.h>

// How the help is shown. The toolkit's own viewer exposes no text to assistive technology on
// GTK, so a screen reader user gets the same pages in the desktop's web browser instead.
enum class HelpViewerSetting
{
    Automatic, // no "helpviewer" key: the browser while a screen reader runs, else built in
    Builtin,   // "helpviewer=builtin": always the toolkit's viewer
    Browser,   // "helpviewer=browser": always the web browser
};

enum class HelpViewer
{
    Builtin,
    Browser,
};

// "builtin" or "browser", as written (no other spelling); nothing for any other text.
std::optional<HelpViewerSetting> HelpViewerSettingFromName(const wxString& name);

// The viewer that F1 and Help, Contents try first. A stated choice holds whether or not a
// screen reader runs; the browser falls back to the built-in viewer when it cannot be used.
HelpViewer ChooseHelpViewer(HelpViewerSetting setting, bool screenReaderRunning);
