#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <wx/string.h>

class PosixExpression;

// One "feedskip" expression and the key it was read from, so an error can name the key.
struct FeedSkipExpression
{
    wxString key;         // "feedskip", "feedskip1", ...
    wxString expression;  // a POSIX extended regular expression
};

// A "feedskip" expression that does not compile: the key that holds it and why.
struct FeedSkipError
{
    wxString key;
    wxString reason;
};

// "The setting feedskip1 cannot be used: ...", for a box or a log line.
wxString DescribeFeedSkipError(const FeedSkipError& error);

// The lines that must not go on air: a line that any expression matches (anywhere in it, as
// POSIX extended regular expressions match) is treated as an empty line. Matching takes time
// bounded by the line's length (PosixExpression). Copies share the compiled expressions, which
// nothing changes once compiled.
class FeedSkipFilter
{
public:
    // Takes one untranslated line for the system log.
    using LogSink = std::function<void(const wxString& line)>;

    FeedSkipFilter();
    ~FeedSkipFilter();
    FeedSkipFilter(const FeedSkipFilter&);
    FeedSkipFilter& operator=(const FeedSkipFilter&);
    FeedSkipFilter(FeedSkipFilter&&) noexcept;
    FeedSkipFilter& operator=(FeedSkipFilter&&) noexcept;

    // Where a line that could not be matched is reported; nowhere unless set.
    void SetLog(LogSink log) { m_log = std::move(log); }

    // Compiles the expressions in their order, replacing any compiled before; an empty one is
    // left out. On the first that does not compile, says which and why, and the filter then
    // skips nothing.
    std::optional<FeedSkipError> Compile(const std::vector<FeedSkipExpression>& expressions);

    // Compiles one more expression; one that does not compile is left out and said why. An
    // empty one is left out without a word.
    std::optional<FeedSkipError> Add(const FeedSkipExpression& expression);

    // A line that an expression could not be matched against is skipped too: nobody can say
    // it was not one to keep off the air. That is logged once per Compile.
    bool Skips(const wxString& line) const;

private:
    struct Entry;
    std::vector<std::shared_ptr<const Entry>> m_expressions;
    LogSink m_log;
    mutable bool m_errorLogged = false;
};
