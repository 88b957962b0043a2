#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <wx/string.h>

class wxRegEx;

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
    wxString reason;  // the regular expression library's words
};

// The message for the operator (translated when a catalog is loaded), naming the key and why.
wxString DescribeFeedSkipError(const FeedSkipError& error);

// The lines that must not go on air: a line that any expression matches (anywhere in it, as
// POSIX extended regular expressions match) is treated as an empty line. Copies share the
// compiled expressions, which nothing changes once compiled.
class FeedSkipFilter
{
public:
    FeedSkipFilter();
    ~FeedSkipFilter();
    FeedSkipFilter(const FeedSkipFilter&);
    FeedSkipFilter& operator=(const FeedSkipFilter&);
    FeedSkipFilter(FeedSkipFilter&&) noexcept;
    FeedSkipFilter& operator=(FeedSkipFilter&&) noexcept;

    // Compiles the expressions in their order, replacing any compiled before; an empty one is
    // left out. On the first that does not compile, says which and why, and the filter then
    // skips nothing. Call it on the main thread: the reason comes through the toolkit's log.
    std::optional<FeedSkipError> Compile(const std::vector<FeedSkipExpression>& expressions);

    // Compiles one more expression; one that does not compile is left out and said why. An
    // empty one is left out without a word.
    std::optional<FeedSkipError> Add(const FeedSkipExpression& expression);

    bool Skips(const wxString& line) const;

private:
    std::vector<std::shared_ptr<const wxRegEx>> m_expressions;
};
