#pragma once

#include <optional>
#include <string>

#include <regex.h>

#include <wx/string.h>

// One POSIX extended regular expression, compiled by the C library (regcomp, REG_EXTENDED),
// which matches in time bounded by the text's length: no backtracking, so no pattern makes a
// title cost seconds. Text and pattern are matched as UTF-8 under a UTF-8 character type, so
// "." and bracket expressions take whole characters ("[éè]", "^.{5}$" on "Ñandú"); the GNU
// escapes \w, \s, \b are understood. Back-references (\1 ... \9) are refused: they are no part
// of POSIX extended expressions, and the library can only backtrack for them.
class PosixExpression
{
public:
    enum class Result
    {
        Match,
        NoMatch,
        Error,  // the text could not be matched (not text, or the library gave up)
    };

    PosixExpression() = default;
    ~PosixExpression();
    PosixExpression(const PosixExpression&) = delete;
    PosixExpression& operator=(const PosixExpression&) = delete;

    // Nothing when it compiled; else why not, in the library's words.
    std::optional<wxString> Compile(const wxString& pattern);

    // Whether the expression matches anywhere in the text. Safe to call from several threads.
    Result Find(const wxString& text) const;

private:
    regex_t m_compiled{};
    bool m_ready = false;
};

// The text as UTF-8; nothing when it holds what is no character (a lone surrogate, a value
// above U+10FFFF).
std::optional<std::string> EncodeStrictUtf8(const wxString& text);
