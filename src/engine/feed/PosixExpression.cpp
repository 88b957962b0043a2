#include "engine/feed/PosixExpression.h"

#include <limits>

#include <locale.h>

namespace
{
// The character type the expressions are compiled and matched under, the same whatever the
// process's locale is (the window may set one, the service does not): UTF-8 when the C library
// has it, else bytes.
locale_t MatchingLocale()
{
    static const locale_t s_locale = []
    {
        locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        return utf8 ? utf8 : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
    }();
    return s_locale;
}

// Puts the matching locale in force on this thread only, and the previous one back after.
class InMatchingLocale
{
public:
    InMatchingLocale()
        : m_previous(MatchingLocale() ? uselocale(MatchingLocale()) : static_cast<locale_t>(nullptr))
    {
    }
    ~InMatchingLocale()
    {
        if (m_previous)
            uselocale(m_previous);
    }
    InMatchingLocale(const InMatchingLocale&) = delete;
    InMatchingLocale& operator=(const InMatchingLocale&) = delete;

private:
    locale_t m_previous;
};

// A back-reference outside a bracket expression (inside one, a backslash is itself).
bool HasBackReference(const std::string& pattern)
{
    for (std::size_t i = 0; i < pattern.size(); ++i)
    {
        if (pattern[i] == '\\')
        {
            if (i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9')
                return true;
            ++i;
        }
        else if (pattern[i] == '[')
        {
            std::size_t j = i + 1;
            if (j < pattern.size() && pattern[j] == '^')
                ++j;
            if (j < pattern.size() && pattern[j] == ']')
                ++j;  // a leading ']' is one of the bracket's characters
            while (j < pattern.size() && pattern[j] != ']')
            {
                // "[:alpha:]", "[=e=]", "[.-.]" hold a ']' of their own
                if (pattern[j] == '[' && j + 1 < pattern.size() &&
                    (pattern[j + 1] == ':' || pattern[j + 1] == '=' || pattern[j + 1] == '.'))
                {
                    const char kind = pattern[j + 1];
                    const std::size_t close = pattern.find(std::string{kind, ']'}, j + 2);
                    j = close == std::string::npos ? pattern.size() : close + 2;
                }
                else
                    ++j;
            }
            i = j;  // the closing ']', or the end of an unclosed bracket that regcomp refuses
        }
    }
    return false;
}
}

std::optional<std::string> EncodeStrictUtf8(const wxString& text)
{
    std::string bytes;
    bytes.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        const wxUniChar::value_type c = wxUniChar(*it).GetValue();
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
            return std::nullopt;
        if (c < 0x80)
            bytes += static_cast<char>(c);
        else if (c < 0x800)
        {
            bytes += static_cast<char>(0xC0 | (c >> 6));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            bytes += static_cast<char>(0xE0 | (c >> 12));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
        else
        {
            bytes += static_cast<char>(0xF0 | (c >> 18));
            bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return bytes;
}

PosixExpression::~PosixExpression()
{
    if (m_ready)
        regfree(&m_compiled);
}

std::optional<wxString> PosixExpression::Compile(const wxString& pattern)
{
    if (m_ready)
    {
        regfree(&m_compiled);
        m_ready = false;
    }
    const std::optional<std::string> bytes = EncodeStrictUtf8(pattern);
    if (!bytes || bytes->find('\0') != std::string::npos)
        return wxString("it holds a character that is no text");
    if (HasBackReference(*bytes))
        return wxString("back-references (\\1 to \\9) are not part of POSIX extended expressions");

    const InMatchingLocale inLocale;
    const int status = regcomp(&m_compiled, bytes->c_str(), REG_EXTENDED | REG_NOSUB);
    if (status != 0)
    {
        char reason[256];
        regerror(status, &m_compiled, reason, sizeof reason);
        return wxString::FromUTF8(reason);
    }
    m_ready = true;
    return std::nullopt;
}

PosixExpression::Result PosixExpression::Find(const wxString& text) const
{
    if (!m_ready)
        return Result::Error;
    const std::optional<std::string> bytes = EncodeStrictUtf8(text);
    if (!bytes || bytes->size() > static_cast<std::size_t>(std::numeric_limits<regoff_t>::max()))
        return Result::Error;

    const InMatchingLocale inLocale;
    // The bounds are given, so a NUL in the text is matched like any other character.
    regmatch_t bounds{0, static_cast<regoff_t>(bytes->size())};
    switch (regexec(&m_compiled, bytes->c_str(), 1, &bounds, REG_STARTEND))
    {
    case 0:
        return Result::Match;
    case REG_NOMATCH:
        return Result::NoMatch;
    default:
        return Result::Error;
    }
}
