#include "engine/station/RtRotation.h"

#include <algorithm>

void RtRotation::SetMessages(const std::vector<ScheduledMessage>& messages, int titleSeconds)
{
    m_messages = messages;
    m_titleSeconds = titleSeconds;
    m_active.assign(m_messages.size(), false);
    m_titleOffAir = false;
    m_inTurn = 1;
    Restart();
}

void RtRotation::Restart()
{
    m_slot = kTitle;
    m_slotStart.reset();
}

bool RtRotation::IsInTurn(int slot) const
{
    return slot == kTitle ? !m_titleOffAir : m_active[slot];
}

int RtRotation::NextInTurn(int slot) const
{
    const int count = static_cast<int>(m_messages.size());
    // kTitle, then the messages in their order, round again.
    for (int step = 1; step <= count + 1; ++step)
    {
        const int next = (slot + 1 + step) % (count + 1) - 1;
        if (IsInTurn(next))
            return next;
    }
    return kTitle;
}

std::chrono::seconds RtRotation::SlotLength(int slot) const
{
    return std::chrono::seconds(slot == kTitle ? m_titleSeconds : m_messages[slot].seconds);
}

RtRotation::Step RtRotation::Advance(Clock::time_point now, const LocalClock& clock,
                                     bool newTitle)
{
    const bool wasOffAir = m_titleOffAir;
    m_titleOffAir = false;
    int active = 0;
    for (std::size_t i = 0; i < m_messages.size(); ++i)
    {
        m_active[i] = !m_messages[i].text.empty() && m_messages[i].schedule.IsActiveAt(clock);
        if (m_active[i])
        {
            ++active;
            m_titleOffAir = m_titleOffAir || m_messages[i].insteadOfTitle;
        }
    }
    m_inTurn = active + (m_titleOffAir ? 0 : 1);

    Step step;
    step.titleOffAir = m_titleOffAir;
    // A new title, or the end of the messages that stood instead of it: the title at once.
    if ((newTitle || wasOffAir) && !m_titleOffAir)
    {
        step.changed = m_slot != kTitle;
        m_slot = kTitle;
        m_slotStart = now;
        return step;
    }
    if (!m_slotStart)
        m_slotStart = now;
    if (!IsInTurn(m_slot) || (m_inTurn > 1 && now - *m_slotStart >= SlotLength(m_slot)))
    {
        const int next = NextInTurn(m_slot);
        step.changed = next != m_slot;
        m_slot = next;
        m_slotStart = now;
    }
    return step;
}

std::optional<RtRotation::Clock::time_point> RtRotation::SlotEndsAt() const
{
    if (m_inTurn <= 1 || !m_slotStart)
        return std::nullopt;
    return *m_slotStart + SlotLength(m_slot);
}
