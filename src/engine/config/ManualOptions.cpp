#include "engine/config/ManualOptions.h"

#include <cctype>

std::string EscapeRoff(const std::string& text)
{
    std::string escaped;
    for (const char c : text)
    {
        if (c == '\\')
            escaped += "\\e";
        else if (c == '-')
            escaped += "\\-";
        else
            escaped += c;
    }
    if (!escaped.empty() && (escaped[0] == '.' || escaped[0] == '\''))
        escaped.insert(0, "\\&");
    return escaped;
}

namespace
{
std::string Escape(const std::string& text)
{
    return EscapeRoff(text);
}

// A macro argument in double quotes, so that spaces stay inside it; roff writes a quote inside
// one as two.
std::string Quoted(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : Escape(text))
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string Sentence(std::string help)
{
    if (!help.empty())
    {
        help[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(help[0])));
        if (help.back() != '.')
            help += '.';
    }
    return Escape(help);
}
}

std::string FormatManualOptions(const std::vector<CommandOption>& options, char valueSeparator)
{
    std::string roff;
    for (const CommandOption& option : options)
    {
        const std::string shortForm =
            option.shortName ? std::string("-") + option.shortName : std::string();
        const std::string longForm = std::string("--") + option.name;
        roff += ".TP\n";
        if (option.valueName)
        {
            const std::string tag =
                (shortForm.empty() ? "" : shortForm + ", ") + longForm + valueSeparator;
            roff += ".BI " + Quoted(tag) + " " + Quoted(option.valueName) + "\n";
        }
        else if (!shortForm.empty())
            roff += ".BR " + Quoted(shortForm) + " \", \" " + Quoted(longForm) + "\n";
        else
            roff += ".B " + Quoted(longForm) + "\n";
        roff += Sentence(option.help ? option.help : "") + "\n";
    }
    return roff;
}
