#pragma once

#include "StreamDecoder.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Runs a stream through a fresh decoder in chunks of the given size (0: all at once), then
// lets the line go quiet when asked; returns every printed line.
inline std::vector<std::string> DecodeStream(const std::string& bytes, std::size_t chunk, bool quietAtEnd,
                                             const std::optional<LineSettings>& line = std::nullopt)
{
    StreamDecoder decoder;
    std::vector<std::string> lines;
    const std::size_t step = chunk == 0 ? std::max<std::size_t>(bytes.size(), 1) : chunk;
    for (std::size_t at = 0; at < bytes.size(); at += step)
    {
        const auto part = decoder.Feed(bytes.data() + at, std::min(step, bytes.size() - at), line);
        lines.insert(lines.end(), part.begin(), part.end());
    }
    if (quietAtEnd)
    {
        const auto rest = decoder.Flush();
        lines.insert(lines.end(), rest.begin(), rest.end());
    }
    return lines;
}
