#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <wx/string.h>

#include "engine/feed/FeedFormat.h"

class PosixExpression;

// A "feedskip" expression that does not compile: the key that holds it and why.
struct FeedSkipError
{
    wxString key;
    wxString reason;  // the regular expression library's words
};

// The message for the operator (translated when a catalog is loaded), naming the key and why.
wxString DescribeFeedSkipError(const FeedSkipError& error);

// The lines that must not go on air: a line that any expression matches (anywhere in it, as
// POSIX extended regular expressions match) is treated as an empty line. Matching takes time
// bounded by the line's length (PosixExpression).
class FeedSkipFilter
{
public:
    // Takes one untranslated line for the system log.
    using LogSink = std::function<void(const wxString& line)>;

    FeedSkipFilter();
    ~FeedSkipFilter();
    FeedSkipFilter(FeedSkipFilter&&) noexcept;
    FeedSkipFilter& operator=(FeedSkipFilter&&) noexcept;

    // Where a line that could not be matched is reported; nowhere unless set.
    void SetLog(LogSink log) { m_log = std::move(log); }

    // Compiles the expressions in their order, replacing any compiled before; an empty one is
    // left out. On the first that does not compile, says which and why, and the filter then
    // skips nothing.
    std::optional<FeedSkipError> Compile(const std::vector<FeedSkipExpression>& expressions);

    // A line that an expression could not be matched against is skipped too: nobody can say
    // it was not one to keep off the air. That is logged once per Compile.
    bool Skips(const wxString& line) const;

private:
    struct Entry;
    std::vector<Entry> m_expressions;
    LogSink m_log;
    mutable bool m_errorLogged = false;
};
