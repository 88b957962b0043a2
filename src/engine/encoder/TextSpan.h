#pragma once

#include <cstddef>

// A stretch of a text: where it starts and how many characters it holds (none: length 0).
struct TextSpan
{
    std::size_t start = 0;
    std::size_t length = 0;

    bool IsEmpty() const { return length == 0; }
    std::size_t End() const { return start + length; }
};

inline bool operator==(const TextSpan& a, const TextSpan& b)
{
    return a.start == b.start && a.length == b.length;
}
