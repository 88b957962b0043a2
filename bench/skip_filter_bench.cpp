// The skip filter on the expressions a backtracking engine cannot finish: the time one title
// costs one expression, median of many, as "skip NAME MS" lines (target: under 1 ms each).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <wx/string.h>

#include "engine/feed/FeedSkip.h"

namespace
{
struct SkipCase
{
    const char* name;
    const char* expression;
    wxString line;
};

double MedianMs(const FeedSkipFilter& filter, const wxString& line, bool& skipped)
{
    std::vector<double> times;
    for (int run = 0; run < 51; ++run)
    {
        const auto start = std::chrono::steady_clock::now();
        skipped = filter.Skips(line);
        times.push_back(std::chrono::duration<double, std::milli>(
                            std::chrono::steady_clock::now() - start)
                            .count());
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}
}

int main()
{
    const wxString title = "The Quick Brown Fox Jumps Over The Lazy Dogs Again And Again";
    const wxString accented = wxString::FromUTF8("Ñandú Canción Éxito Más Allá Del Año Último Vals");
    const SkipCase cases[] = {
        {"word-runs-title-60", "(\\w+\\s?)+Advert$", title},
        {"word-runs-accented", "(\\w+\\s?)+Advert$", accented},
        {"word-runs-advert", "(\\w+\\s?)+Advert$", title + " Advert"},
        {"any-runs-65536-spaces", "^(.*)+Advert", "Advert" + wxString(' ', 65530)},
        {"any-runs-65536-no-match", "^(.*)+Advert", "Advent" + wxString(' ', 65530)},
    };
    for (const SkipCase& c : cases)
    {
        FeedSkipFilter filter;
        if (filter.Compile({{"feedskip", c.expression}}))
        {
            std::fprintf(stderr, "%s does not compile\n", c.expression);
            return 1;
        }
        bool skipped = false;
        const double ms = MedianMs(filter, c.line, skipped);
        std::printf("skip %s %.4f %s\n", c.name, ms, skipped ? "skipped" : "aired");
    }
    return 0;
}
