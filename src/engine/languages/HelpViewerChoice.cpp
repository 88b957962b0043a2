#include "engine/languages/HelpViewerChoice.h"

std::optional<HelpViewerSetting> HelpViewerSettingFromName(const wxString& name)
{
    if (name == "builtin")
        return HelpViewerSetting::Builtin;
    if (name == "browser")
        return HelpViewerSetting::Browser;
    return std::nullopt;
}

HelpViewer ChooseHelpViewer(HelpViewerSetting setting, bool screenReaderRunning)
{
    switch (setting)
    {
    case HelpViewerSetting::Builtin:
        return HelpViewer::Builtin;
    case HelpViewerSetting::Browser:
        return HelpViewer::Browser;
    case HelpViewerSetting::Automatic:
        break;
    }
    return screenReaderRunning ? HelpViewer::Browser : HelpViewer::Builtin;
}
