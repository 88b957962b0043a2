#include "engine/settings/SettingsDocumentation.h"

#include <sstream>

#include "engine/config/ManualOptions.h"

namespace
{
const char* GroupHeading(SettingSource source)
{
    switch (source)
    {
    case SettingSource::Window:
        return "File, Save Settings writes these from the window:";
    case SettingSource::Menu:
        return "The Language menu and File, Character set store these at once:";
    case SettingSource::Hand:
        break;
    }
    return "These are set by hand only; Save Settings writes them back as they were and never "
           "adds them:";
}

std::string ManualEntry(const SettingKey& key)
{
    std::string roff = ".TP\n.B " + EscapeRoff(key.name) + "\n" + EscapeRoff(key.help) + "\n";
    roff += EscapeRoff(std::string("Values: ") + key.values + ".");
    if (*key.defaultValue)
        roff += " Default: \\fB" + EscapeRoff(key.defaultValue) + "\\fR.";
    return roff + "\n";
}

std::string Html(const std::string& text)
{
    std::string html;
    for (const char c : text)
    {
        switch (c)
        {
        case '&':
            html += "&amp;";
            break;
        case '<':
            html += "&lt;";
            break;
        case '>':
            html += "&gt;";
            break;
        case '"':
            html += "&quot;";
            break;
        default:
            html += c;
        }
    }
    return html;
}

// The text's words as comment lines of at most 78 characters.
std::string Comment(const std::string& text)
{
    std::istringstream words(text);
    std::string word, line, comment;
    while (words >> word)
    {
        if (!line.empty() && line.size() + 1 + word.size() > 76)
        {
            comment += "# " + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty())
        comment += "# " + line + "\n";
    return comment;
}
}

SettingKeyWords EnglishWords(const SettingKey& key)
{
    return {key.values, key.help};
}

std::vector<SettingKey> ServiceSettingKeys()
{
    std::vector<SettingKey> keys;
    for (const SettingKey& key : SettingKeys())
        if (key.service)
            keys.push_back(key);
    return keys;
}

std::string FormatManualSettings(const std::vector<SettingKey>& keys, bool grouped)
{
    std::string roff;
    bool first = true;
    SettingSource group = SettingSource::Window;
    for (const SettingKey& key : keys)
    {
        if (grouped && (first || key.source != group))
        {
            roff += std::string(".PP\n") + GroupHeading(key.source) + "\n";
            group = key.source;
        }
        first = false;
        roff += ManualEntry(key);
    }
    return roff;
}

std::string FormatSettingsHelpRows(const std::vector<SettingKey>& keys,
                                   const std::function<SettingKeyWords(const SettingKey&)>& words)
{
    std::string html;
    for (const SettingKey& key : keys)
    {
        const SettingKeyWords said = words(key);
        html += "<tr><td><tt>" + Html(key.name) + "</tt></td><td>" + Html(said.values) +
                "</td><td><tt>" + Html(key.defaultValue) + "</tt></td><td>" + Html(said.help) +
                "</td></tr>\n";
    }
    return html;
}

std::string FormatExampleConfiguration(const std::vector<SettingKey>& keys,
                                       const std::string& heading)
{
    std::string file = Comment(heading);
    for (const SettingKey& key : keys)
    {
        file += "\n" + Comment(key.help);
        file += Comment(std::string("Values: ") + key.values + ".");
        file += std::string("#") + key.name + "=" + key.defaultValue + "\n";
        if (key.exampleValue)
            file += std::string(key.name) + "=" + key.exampleValue + "\n";
    }
    return file;
}
