#include "engine/feed/FeedSkip.h"

#include <wx/translation.h>

#include "engine/feed/PosixExpression.h"

struct FeedSkipFilter::Entry
{
    wxString key;
    std::unique_ptr<PosixExpression> expression;
};

wxString DescribeFeedSkipError(const FeedSkipError& error)
{
    return wxString::Format(
        wxGetTranslation("The setting %s cannot be used: %s"),
        error.key, error.reason);
}

FeedSkipFilter::FeedSkipFilter() = default;
FeedSkipFilter::~FeedSkipFilter() = default;
FeedSkipFilter::FeedSkipFilter(FeedSkipFilter&&) noexcept = default;
FeedSkipFilter& FeedSkipFilter::operator=(FeedSkipFilter&&) noexcept = default;

std::optional<FeedSkipError> FeedSkipFilter::Compile(
    const std::vector<FeedSkipExpression>& expressions)
{
    m_expressions.clear();
    m_errorLogged = false;
    std::vector<Entry> compiled;
    for (const FeedSkipExpression& entry : expressions)
    {
        if (entry.expression.empty())
            continue;
        auto expression = std::make_unique<PosixExpression>();
        if (const std::optional<wxString> reason = expression->Compile(entry.expression))
            return FeedSkipError{entry.key, *reason};
        compiled.push_back(Entry{entry.key, std::move(expression)});
    }
    m_expressions = std::move(compiled);
    return std::nullopt;
}

bool FeedSkipFilter::Skips(const wxString& line) const
{
    for (const Entry& entry : m_expressions)
    {
        switch (entry.expression->Find(line))
        {
        case PosixExpression::Result::Match:
            return true;
        case PosixExpression::Result::NoMatch:
            break;
        case PosixExpression::Result::Error:
            if (!m_errorLogged && m_log)
                m_log("A now-playing line could not be matched against " + entry.key +
                      ", so it is kept off the air (logged once)");
            m_errorLogged = true;
            return true;
        }
    }
    return false;
}
