#include "engine/languages/HelpBookCheck.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

namespace
{
bool IsTagSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A comment as the toolkit skips it: "<!--" up to "--", optional white space and '>'; without
// that end only the "<!--" itself is skipped. On true, pos is the last character skipped.
bool SkipComment(const std::string& s, std::size_t& pos)
{
    if (s.compare(pos, 4, "<!--") != 0)
        return false;
    std::size_t p = pos + 3;
    pos = p;
    int dashes = 0;
    while (++p < s.size())
    {
        const char c = s[p];
        if ((c == ' ' || c == '\n' || c == '\r' || c == '\t') && dashes >= 2)
            continue;
        if (c == '>' && dashes >= 2)
        {
            pos = p;
            break;
        }
        dashes = c == '-' ? dashes + 1 : 0;
    }
    return true;
}

// Where the toolkit's reading of a start tag's attributes ends: at the first '>' outside a
// quoted value (npos when there is none).
std::size_t AttributesEnd(const std::string& s, std::size_t start)
{
    std::size_t i = start + 1;
    char c = 0;
    while (i < s.size())
    {
        c = s[i++];
        if (c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '>' || c == '/')
            break;
    }
    if (c == '>')
        return i - 1;
    enum
    {
        BeforeName,
        Name,
        BeforeEquals,
        BeforeValue,
        Value
    } state = BeforeName;
    char quote = 0;
    while (i < s.size())
    {
        c = s[i++];
        if (c == '>' && !(state == Value && quote != 0))
            return i - 1;
        const bool white = c == ' ' || c == '\r' || c == '\n' || c == '\t';
        switch (state)
        {
        case BeforeName:
            if (!white)
                state = Name;
            break;
        case Name:
            if (white)
                state = BeforeEquals;
            else if (c == '=')
                state = BeforeValue;
            break;
        case BeforeEquals:
            if (c == '=')
                state = BeforeValue;
            else if (!white)
                state = Name;
            break;
        case BeforeValue:
            if (!white)
            {
                quote = c == '"' || c == '\'' ? c : 0;
                state = Value;
            }
            break;
        case Value:
            if ((quote != 0 && c == quote) || (quote == 0 && white))
                state = BeforeName;
            break;
        }
    }
    return std::string::npos;
}

// Calls visit(name, isEndTag) for each tag in order, the name in capitals as the toolkit keys
// it (an end tag's without its '/'); false when the markup holds what the count cannot follow.
template <typename Visit> bool ForEachTag(const std::string& s, Visit visit)
{
    if (s.find('\0') != std::string::npos)
        return false; // a wide encoding: its tags are not these bytes
    for (std::size_t pos = 0; pos < s.size(); ++pos)
    {
        if (s[pos] != '<' || SkipComment(s, pos))
            continue;
        const std::size_t start = pos++;
        std::string name;
        while (pos < s.size() && name.size() < 255 && s[pos] != '>' && !IsTagSpace(s[pos]))
            name += static_cast<char>(std::toupper(static_cast<unsigned char>(s[pos++])));
        const std::size_t end = s.find('>', pos);
        if (end == std::string::npos)
            break;
        pos = end;
        const bool isEndTag = s[start + 1] == '/';
        if (!isEndTag)
        {
            // The toolkit pairs tags up to their first '>', but reads on past a quoted '>';
            // the contents of SCRIPT and STYLE it skips by rules of its own.
            const std::string element = name.substr(0, name.find('/'));
            if (element == "SCRIPT" || element == "STYLE" || AttributesEnd(s, start) != end)
                return false;
        }
        visit(isEndTag ? name.substr(1) : name, isEndTag);
    }
    return true;
}

std::string ToLower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string BaseName(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The file names (lower case, without folders) a project file gives as contents and index.
void AddNamedMarkup(const std::string& project, std::vector<std::string>& names)
{
    std::size_t start = 0;
    while (start < project.size())
    {
        std::size_t end = project.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = project.size();
        const std::string line = ToLower(project.substr(start, end - start));
        for (const std::string key : {"contents file=", "index file="})
            if (line.compare(0, key.size(), key) == 0)
            {
                std::string value = line.substr(key.size());
                value.erase(0, value.find_first_not_of(" \t"));
                value.erase(value.find_last_not_of(" \t") + 1);
                names.push_back(BaseName(value));
            }
        start = end + 1;
    }
}
} // namespace

int MeasureMarkupNesting(const std::string& markup)
{
    // First pass: which start tag each end tag closes.
    std::map<std::string, std::vector<std::uint32_t>> unclosedStarts;
    std::vector<bool> startClosed;
    std::vector<bool> endCloses;
    const bool followable = ForEachTag(
        markup,
        [&](const std::string& name, bool isEndTag)
        {
            if (!isEndTag)
            {
                unclosedStarts[name].push_back(static_cast<std::uint32_t>(startClosed.size()));
                startClosed.push_back(false);
                return;
            }
            const auto starts = unclosedStarts.find(name);
            const bool closes = starts != unclosedStarts.end() && !starts->second.empty();
            if (closes)
            {
                startClosed[starts->second.back()] = true;
                starts->second.pop_back();
            }
            endCloses.push_back(closes);
        });
    if (!followable)
        return -1;

    // Second pass: the elements open at each point.
    int depth = 0, deepest = 0;
    std::size_t starts = 0, ends = 0;
    ForEachTag(markup,
               [&](const std::string& name, bool isEndTag)
               {
                   if (isEndTag)
                   {
                       if (endCloses[ends++])
                           --depth;
                       return;
                   }
                   const std::string element = name.substr(0, name.find('/'));
                   if (startClosed[starts++] || element == "UL" || element == "OBJECT")
                       deepest = std::max(deepest, ++depth);
               });
    return deepest;
}

HelpBookVerdict CheckHelpBook(const wxString& path)
{
    wxLogNull quiet; // a damaged archive makes the zip reader log errors
    wxFFileInputStream file(path);
    if (!file.IsOk())
        return HelpBookVerdict::Unreadable;
    wxZipInputStream zip(file);
    if (zip.GetTotalEntries() > static_cast<int>(kMaxHelpBookEntries))
        return HelpBookVerdict::TooManyFiles;

    std::vector<std::pair<std::string, std::string>> entries; // lower-case name, bytes
    std::size_t count = 0, declared = 0, unpacked = 0;
    std::vector<char> piece(64 * 1024);
    for (std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry()); entry;
         entry.reset(zip.GetNextEntry()))
    {
        if (++count > kMaxHelpBookEntries)
            return HelpBookVerdict::TooManyFiles;
        if (entry->IsDir())
            continue;
        // The viewer sizes its buffer by the declared size; what unpacks may differ from it.
        const wxFileOffset size = entry->GetSize();
        if (size > 0)
        {
            declared += static_cast<std::size_t>(size);
            if (size > static_cast<wxFileOffset>(kMaxHelpBookBytes) || declared > kMaxHelpBookBytes)
                return HelpBookVerdict::TooLarge;
        }
        std::string bytes;
        for (;;)
        {
            const std::size_t read = zip.Read(piece.data(), piece.size()).LastRead();
            unpacked += read;
            if (unpacked > kMaxHelpBookBytes)
                return HelpBookVerdict::TooLarge;
            bytes.append(piece.data(), read);
            if (read == 0 || !zip.IsOk())
                break;
        }
        if (zip.GetLastError() == wxSTREAM_READ_ERROR)
            return HelpBookVerdict::Unreadable;
        entries.emplace_back(ToLower(entry->GetInternalName().ToStdString(wxConvUTF8)),
                             std::move(bytes));
    }
    if (zip.GetLastError() == wxSTREAM_READ_ERROR)
        return HelpBookVerdict::Unreadable;

    std::vector<std::string> named;
    for (const auto& [name, bytes] : entries)
        if (EndsWith(name, ".hhp"))
            AddNamedMarkup(bytes, named);
    for (const auto& [name, bytes] : entries)
    {
        const bool measured = EndsWith(name, ".hhc") || EndsWith(name, ".hhk") ||
                              std::find(named.begin(), named.end(), BaseName(name)) != named.end();
        if (!measured)
            continue;
        const int nesting = MeasureMarkupNesting(bytes);
        if (nesting < 0 || nesting > kMaxHelpBookNesting)
            return HelpBookVerdict::TooDeep;
    }
    return HelpBookVerdict::Sound;
}
