#include "engine/station/MessageSchedule.h"

#include <wx/arrstr.h>
#include <wx/tokenzr.h>

namespace
{
const char* const s_dayNames[7] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};

std::optional<int> ParseDay(const wxString& word)
{
    const wxString name = word.Strip(wxString::both).Lower();
    for (int day = 0; day < 7; ++day)
        if (name == s_dayNames[day])
            return day;
    return std::nullopt;
}

// "6:00", "06:00", "24:00" as minutes from midnight; 24:00 only where an end may stand.
std::optional<int> ParseClock(const wxString& text, bool end)
{
    const wxString clock = text.Strip(wxString::both);
    const int colon = clock.Find(':');
    if (colon == wxNOT_FOUND)
        return std::nullopt;
    const wxString hours = clock.Left(colon);
    const wxString minutes = clock.Mid(colon + 1);
    if (hours.empty() || hours.length() > 2 || minutes.length() != 2)
        return std::nullopt;
    for (const wxUniChar c : hours + minutes)
        if (c < '0' || c > '9')
            return std::nullopt;
    long h = 0, m = 0;
    hours.ToLong(&h);
    minutes.ToLong(&m);
    if (m > 59 || h > 24 || (h == 24 && (m != 0 || !end)))
        return std::nullopt;
    return static_cast<int>(h * 60 + m);
}

wxString FormatClock(int minutes)
{
    return wxString::Format("%02d:%02d", minutes / 60, minutes % 60);
}

bool Covers(const DayWindow& window, int minute)
{
    return window.from < window.to ? minute >= window.from && minute < window.to
                                   : minute >= window.from;
}
}

LocalClock LocalClockAt(std::time_t instant)
{
    std::tm fields{};
    localtime_r(&instant, &fields);
    return {fields.tm_wday, fields.tm_hour, fields.tm_min};
}

bool MessageSchedule::IsActiveAt(const LocalClock& clock) const
{
    const int weekday = clock.weekday;
    const int now = clock.hour * 60 + clock.minute;
    const int yesterday = (weekday + 6) % 7;
    for (const DayWindow& window : hours)
    {
        if (days[weekday] && Covers(window, now))
            return true;
        // The part after midnight of a span that started the day before.
        if (window.to < window.from && now < window.to && days[yesterday])
            return true;
    }
    return false;
}

std::optional<std::array<bool, 7>> ParseMessageDays(const wxString& text)
{
    std::array<bool, 7> days{};
    bool any = false;
    for (const wxString& item : wxSplit(text, ','))
    {
        const int dash = item.Find('-');
        const std::optional<int> first = ParseDay(dash == wxNOT_FOUND ? item : item.Left(dash));
        const std::optional<int> last = dash == wxNOT_FOUND ? first : ParseDay(item.Mid(dash + 1));
        if (!first || !last)
            return std::nullopt;
        for (int day = *first;; day = (day + 1) % 7)
        {
            days[day] = true;
            if (day == *last)
                break;
        }
        any = true;
    }
    if (!any)
        return std::nullopt;
    return days;
}

std::optional<std::vector<DayWindow>> ParseMessageHours(const wxString& text)
{
    std::vector<DayWindow> windows;
    for (const wxString& item : wxSplit(text, ','))
    {
        const int dash = item.Find('-');
        if (dash == wxNOT_FOUND)
            return std::nullopt;
        const std::optional<int> from = ParseClock(item.Left(dash), false);
        const std::optional<int> to = ParseClock(item.Mid(dash + 1), true);
        if (!from || !to || *from == *to)
            return std::nullopt;
        // "22:00-24:00" ends at midnight, not across it.
        windows.push_back({*from, *to});
    }
    if (windows.empty())
        return std::nullopt;
    return windows;
}

std::optional<MessageTarget> ParseMessageTarget(const wxString& text)
{
    const wxString word = text.Strip(wxString::both).Lower();
    if (word == "rt")
        return MessageTarget::RadioText;
    if (word == "ps")
        return MessageTarget::Ps;
    return std::nullopt;
}

wxString FormatMessageDays(const std::array<bool, 7>& days)
{
    if (days == std::array<bool, 7>{true, true, true, true, true, true, true})
        return wxString();
    // Monday first, as a week reads; a run of three days or more as a range.
    static const int s_order[7] = {1, 2, 3, 4, 5, 6, 0};
    wxString text;
    for (int i = 0; i < 7;)
    {
        if (!days[s_order[i]])
        {
            ++i;
            continue;
        }
        int j = i;
        while (j + 1 < 7 && days[s_order[j + 1]])
            ++j;
        if (!text.empty())
            text += ",";
        text += s_dayNames[s_order[i]];
        if (j - i >= 2)
            text << "-" << s_dayNames[s_order[j]];
        else if (j > i)
            text << "," << s_dayNames[s_order[j]];
        i = j + 1;
    }
    return text;
}

wxString FormatMessageHours(const std::vector<DayWindow>& hours)
{
    if (hours.size() == 1 && hours.front() == DayWindow{})
        return wxString();
    wxString text;
    for (const DayWindow& window : hours)
    {
        if (!text.empty())
            text += ",";
        text << FormatClock(window.from) << "-" << FormatClock(window.to);
    }
    return text;
}

const char* FormatMessageTarget(MessageTarget target)
{
    return target == MessageTarget::Ps ? "ps" : "rt";
}

bool operator==(const DayWindow& a, const DayWindow& b)
{
    return a.from == b.from && a.to == b.to;
}

bool operator==(const ScheduledMessage& a, const ScheduledMessage& b)
{
    return a.text == b.text && a.target == b.target && a.schedule.days == b.schedule.days &&
           a.schedule.hours == b.schedule.hours && a.seconds == b.seconds &&
           a.insteadOfTitle == b.insteadOfTitle;
}
