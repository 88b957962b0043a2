#include "engine/feed/FeedSkip.h"

#include <wx/translation.h>

#include "engine/feed/PosixExpression.h"

struct FeedSkipFilter::Entry
{
    wxString key;
    PosixExpression expression;
};

wxString DescribeFeedSkipError(const FeedSkipError& error)
{
    return wxString::Format(
        wxGetTranslation("The setting %s cannot be used: %s"),
        error.key, error.reason);
}

FeedSkipFilter::FeedSkipFilter() = default;
FeedSkipFilter::~FeedSkipFilter() = default;
FeedSkipFilter::FeedSkipFilter(const FeedSkipFilter&) = default;
FeedSkipFilter& FeedSkipFilter::operator=(const FeedSkipFilter&) = default;
FeedSkipFilter::FeedSkipFilter(FeedSkipFilter&&) noexcept = default;
FeedSkipFilter& FeedSkipFilter::operator=(FeedSkipFilter&&) noexcept = default;

std::optional<FeedSkipError> FeedSkipFilter::Compile(
    const std::vector<FeedSkipExpression>& expressions)
{
    m_expressions.clear();
    m_errorLogged = false;
    for (const FeedSkipExpression& entry : expressions)
    {
        if (std::optional<FeedSkipError> error = Add(entry))
        {
            m_expressions.clear();
            return error;
        }
    }
    return std::nullopt;
}

std::optional<FeedSkipError> FeedSkipFilter::Add(const FeedSkipExpression& entry)
{
    if (entry.expression.empty())
        return std::nullopt;
    auto compiled = std::make_shared<Entry>();
    compiled->key = entry.key;
    if (const std::optional<wxString> reason = compiled->expression.Compile(entry.expression))
        return FeedSkipError{entry.key, *reason};
    m_expressions.push_back(std::move(compiled));
    return std::nullopt;
}

bool FeedSkipFilter::Skips(const wxString& line) const
{
    for (const std::shared_ptr<const Entry>& entry : m_expressions)
    {
        switch (entry->expression.Find(line))
        {
        case PosixExpression::Result::Match:
            return true;
        case PosixExpression::Result::NoMatch:
            break;
        case PosixExpression::Result::Error:
            if (!m_errorLogged && m_log)
                m_log("A now-playing line could not be matched against " + entry->key +
                      ", so it is kept off the air (logged once)");
            m_errorLogged = true;
            return true;
        }
    }
    return false;
}
