#include "engine/encoder/RdsDelay.h"

std::optional<RdsDelay> RdsDelay::FromSeconds(long seconds)
{
    if (seconds < kShortest || seconds > kLongest)
        return std::nullopt;
    return RdsDelay(static_cast<int>(seconds));
}

std::optional<RdsDelay> RdsDelay::FromChoiceIndex(long index)
{
    if (index < 0 || index > kLongest - kShortest)
        return std::nullopt;
    return FromSeconds(index + kShortest);
}

int ComputeLabelPeriod(int delaySeconds)
{
    return static_cast<int>(delaySeconds / kLabelPeriodSeconds);
}
