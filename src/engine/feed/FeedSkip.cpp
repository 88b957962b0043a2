#include "engine/feed/FeedSkip.h"

#include <wx/log.h>
#include <wx/regex.h>
#include <wx/translation.h>

namespace
{
// The toolkit reports why an expression does not compile only through its log: this target
// keeps the last message while it is active, and puts the previous target back afterwards.
class CaughtLogMessage : public wxLog
{
public:
    CaughtLogMessage()
        : m_previous(wxLog::SetActiveTarget(this)), m_wasEnabled(wxLog::EnableLogging(true))
    {
    }
    ~CaughtLogMessage() override
    {
        wxLog::EnableLogging(m_wasEnabled);
        wxLog::SetActiveTarget(m_previous);
    }
    CaughtLogMessage(const CaughtLogMessage&) = delete;
    CaughtLogMessage& operator=(const CaughtLogMessage&) = delete;

    const wxString& Text() const { return m_text; }

protected:
    void DoLogRecord(wxLogLevel, const wxString& message, const wxLogRecordInfo&) override
    {
        m_text = message;
    }

private:
    wxLog* m_previous;
    bool m_wasEnabled;
    wxString m_text;
};
}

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
    FeedSkipFilter compiled;
    for (const FeedSkipExpression& entry : expressions)
    {
        if (std::optional<FeedSkipError> error = compiled.Add(entry))
        {
            m_expressions.clear();
            return error;
        }
    }
    *this = std::move(compiled);
    return std::nullopt;
}

std::optional<FeedSkipError> FeedSkipFilter::Add(const FeedSkipExpression& entry)
{
    if (entry.expression.empty())
        return std::nullopt;
    auto expression = std::make_shared<wxRegEx>();
    CaughtLogMessage caught;
    if (!expression->Compile(entry.expression, wxRE_EXTENDED | wxRE_NOSUB))
    {
        const wxString reason =
            caught.Text().empty() ? wxString("it does not compile") : caught.Text();
        return FeedSkipError{entry.key, reason};
    }
    m_expressions.push_back(std::move(expression));
    return std::nullopt;
}

bool FeedSkipFilter::Skips(const wxString& line) const
{
    for (const std::shared_ptr<const wxRegEx>& expression : m_expressions)
        if (expression->Matches(line))
            return true;
    return false;
}
