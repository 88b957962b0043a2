#pragma once

#include <array>
#include <ctime>
#include <optional>
#include <vector>

#include <wx/string.h>

// Where a scheduled message goes while it is on air.
enum class MessageTarget
{
    RadioText,
    Ps,
};

// One span of the day in minutes from midnight, by the local clock: [from, to). A span whose
// end comes before its start runs across midnight; its part after midnight belongs to the day
// it started (a Friday-night show until 02:00 is still Friday's at 01:30 on Saturday).
struct DayWindow
{
    int from = 0;
    int to = 24 * 60;
};

// The local wall clock's fields at a moment, for IsActiveAt.
struct LocalClock
{
    int weekday = 0;  // 0 Sunday
    int hour = 0;
    int minute = 0;
};

// The local clock at an instant, by the zone the C library is set to (TZ).
LocalClock LocalClockAt(std::time_t instant);

// When a message is on air: the days of the week (0 Sunday to 6 Saturday, as struct tm counts
// them) and the spans of the day, by the local wall clock.
struct MessageSchedule
{
    std::array<bool, 7> days{true, true, true, true, true, true, true};
    std::vector<DayWindow> hours{DayWindow{}};

    // Whether the message is on air at a local time given as the wall clock's fields. Working
    // on the fields, not on instants, keeps the spans where the clock says they are across a
    // daylight-saving change: an hour the clock skips is never seen, and one it repeats is on
    // air both times.
    bool IsActiveAt(const LocalClock& clock) const;
};

// "mon-fri", "sat,sun", "fri-mon" (a range may wrap), any case; nothing when the text holds
// no day or a word that is none.
std::optional<std::array<bool, 7>> ParseMessageDays(const wxString& text);
// "06:00-10:00", "22:00-02:00" (across midnight), several with commas, "24:00" as an end;
// nothing for any other text, or a span that starts where it ends.
std::optional<std::vector<DayWindow>> ParseMessageHours(const wxString& text);
// "rt" or "ps", any case.
std::optional<MessageTarget> ParseMessageTarget(const wxString& text);

// The stored forms, as the parsers read them back ("" for every day or all day, which the
// settings then leave out).
wxString FormatMessageDays(const std::array<bool, 7>& days);
wxString FormatMessageHours(const std::vector<DayWindow>& hours);
const char* FormatMessageTarget(MessageTarget target);

// How long a message stays on air and the title between messages: whole seconds.
constexpr int kDefaultMessageSeconds = 10;
constexpr int kDefaultRotateTitleSeconds = 30;
constexpr int kLongestRotationSeconds = 3600;

// One message of the station, as the settings hold it ("messageN" and its keys).
struct ScheduledMessage
{
    wxString text;
    MessageTarget target = MessageTarget::RadioText;
    MessageSchedule schedule;
    int seconds = kDefaultMessageSeconds;
    bool insteadOfTitle = false;  // while on air, the title stays off air
};

bool operator==(const DayWindow& a, const DayWindow& b);
bool operator==(const ScheduledMessage& a, const ScheduledMessage& b);
inline bool operator!=(const ScheduledMessage& a, const ScheduledMessage& b) { return !(a == b); }
