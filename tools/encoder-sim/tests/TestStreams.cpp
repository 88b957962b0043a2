#include "TestStreams.h"

#include <cstdio>

std::string PcsFrame(const std::string& tag, const std::string& payload)
{
    return std::string(1, '\0') + tag + '\x01' + payload + '\x02';
}

std::vector<std::string> PcsSet::Frames() const
{
    std::vector<std::string> frames{PcsFrame("RT", "  " + rt + "\r\r\r")};
    char tag[32];
    for (std::size_t page = 0; page < pages.size(); ++page)
    {
        std::snprintf(tag, sizeof tag, "PS%02zu", page);
        frames.push_back(PcsFrame(tag, pages[page]));
    }
    for (std::size_t page = 0; page < displayTimes.size(); ++page)
    {
        std::snprintf(tag, sizeof tag, "PD%02zu", page);
        frames.push_back(PcsFrame(tag, std::string(1, displayTimes[page])));
    }
    return frames;
}

std::string PcsSet::Bytes() const
{
    return Join(Frames());
}

PcsSet MakePcsSet(const std::string& rt, const std::vector<std::string>& shownPages, char displayTime)
{
    PcsSet set{rt, std::vector<std::string>(91, std::string(8, ' ')), std::string(91, '0')};
    for (std::size_t page = 0; page < shownPages.size(); ++page)
    {
        set.pages[page] = shownPages[page] + std::string(8 - shownPages[page].size(), ' ');
        set.displayTimes[page] = displayTime;
    }
    return set;
}

std::string Join(const std::vector<std::string>& parts)
{
    std::string joined;
    for (const auto& part : parts)
        joined += part;
    return joined;
}
