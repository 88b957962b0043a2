#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <wx/string.h>

#include "engine/feed/FeedFormat.h"

class wxRegEx;

// A "feedskip" expression that does not compile: the key that holds it and why.
struct FeedSkipError
{
    wxString key;
    wxString reason;  // the regular expression library's words
};

// The message for the operator (translated when a catalog is loaded), naming the key and why.
wxString DescribeFeedSkipError(const FeedSkipError& error);

// The lines that must not go on air: a line that any expression matches (anywhere in it, as
// POSIX extended regular expressions match) is treated as an empty line.
class FeedSkipFilter
{
public:
    FeedSkipFilter();
    ~FeedSkipFilter();
    FeedSkipFilter(FeedSkipFilter&&) noexcept;
    FeedSkipFilter& operator=(FeedSkipFilter&&) noexcept;

    // Compiles the expressions in their order, replacing any compiled before; an empty one is
    // left out. On the first that does not compile, says which and why, and the filter then
    // skips nothing. Call it on the main thread: the reason comes through the toolkit's log.
    std::optional<FeedSkipError> Compile(const std::vector<FeedSkipExpression>& expressions);

    bool Skips(const wxString& line) const;

private:
    std::vector<std::unique_ptr<wxRegEx>> m_expressions;
};
