#pragma once

#include <optional>

// How long each PS page shows, 1 to 9 seconds: the delay choice's items, in order.
class RdsDelay
{
public:
    static constexpr int kShortest = 1;
    static constexpr int kLongest = 9;

    // The delay of that many seconds; none outside 1-9.
    static std::optional<RdsDelay> FromSeconds(long seconds);
    // The delay at that position of the choice (0 is "1"); none for no or an unknown position.
    static std::optional<RdsDelay> FromChoiceIndex(long index);

    int Seconds() const { return m_seconds; }
    int ChoiceIndex() const { return m_seconds - kShortest; }

    // The one-character display time of a PCS-Electronics PD frame: the delay's digit.
    char PdDigit() const { return static_cast<char>('0' + m_seconds); }

private:
    explicit RdsDelay(int seconds) : m_seconds(seconds) {}

    int m_seconds;
};

// The encoder's label-period unit: one period lasts 0.54 s, so a delay is divided by it.
inline constexpr double kLabelPeriodSeconds = 0.54;

// delay / 0.54, truncated; also for the 0 that PIRA sends when no delay is selected.
int ComputeLabelPeriod(int delaySeconds);
