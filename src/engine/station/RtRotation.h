#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "engine/station/MessageSchedule.h"

// What is on air between songs: the title (or the static text) for its time, then each message
// active by the local clock for its own time, in their order, and round again. A message
// "instead of the title" keeps the title off air while it is active. With no active message
// the title stays on air and nothing rotates. Time is passed in: the caller's steady clock for
// the turns, the local wall clock for the schedules.
class RtRotation
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kTitle = -1;  // the slot of the title

    // The messages and the title's time on air. The rotation starts again at the title.
    void SetMessages(const std::vector<ScheduledMessage>& messages, int titleSeconds);
    const std::vector<ScheduledMessage>& GetMessages() const { return m_messages; }
    int GetTitleSeconds() const { return m_titleSeconds; }
    bool HasMessages() const { return !m_messages.empty(); }

    // Back to the title, its time starting at the next Advance (a new connection).
    void Restart();

    struct Step
    {
        bool changed = false;      // another slot went on air: its texts are due
        bool titleOffAir = false;  // an active message stands instead of the title
    };
    // Decides the slot on air at now. newTitle: a new title came; it goes on air at once and
    // starts its time, unless a message stands instead of it.
    Step Advance(Clock::time_point now, const LocalClock& clock, bool newTitle);

    // The slot on air: kTitle or a message's index.
    int GetSlot() const { return m_slot; }
    // When the slot on air ends, as the last Advance saw the active messages; nothing when
    // nothing rotates.
    std::optional<Clock::time_point> SlotEndsAt() const;

private:
    bool IsInTurn(int slot) const;
    int NextInTurn(int slot) const;
    std::chrono::seconds SlotLength(int slot) const;

    std::vector<ScheduledMessage> m_messages;
    int m_titleSeconds = kDefaultRotateTitleSeconds;
    std::vector<bool> m_active;  // at the last Advance
    bool m_titleOffAir = false;
    int m_inTurn = 1;  // how many slots take turns
    int m_slot = kTitle;
    std::optional<Clock::time_point> m_slotStart;
};
