#pragma once

#include <wx/string.h>

#include "engine/platform/SenderAllowList.h"

// How network now-playing sources behave ("nowplayingpoll", "nowplayingallow", "nowplayingca").
struct NowPlayingNetworkSettings
{
    int pollSeconds = 5;  // between two requests of a status page; at least 1
    SenderAllowList allow = ParseSenderAllowList(kDefaultSenderAllowList).value();
    wxString caFile;      // trusted besides the system's certificates; empty: none

    bool operator==(const NowPlayingNetworkSettings& other) const
    {
        return pollSeconds == other.pollSeconds && allow == other.allow &&
               caFile == other.caFile;
    }
    bool operator!=(const NowPlayingNetworkSettings& other) const { return !(*this == other); }
};

constexpr int kLongestNowPlayingPollSeconds = 86400;
