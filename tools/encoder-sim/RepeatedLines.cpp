#include "RepeatedLines.h"

void RepeatedLines::Pass(const std::vector<std::string>& lines, std::vector<std::string>& out)
{
    for (const auto& line : lines)
    {
        if (m_hasLast && line == m_last)
        {
            ++m_repeats;
            continue;
        }
        PrintCount(out);
        out.push_back(line);
        m_last = line;
        m_hasLast = true;
    }
}

void RepeatedLines::End(std::vector<std::string>& out)
{
    PrintCount(out);
    m_last.clear();
    m_hasLast = false;
}

void RepeatedLines::PrintCount(std::vector<std::string>& out)
{
    if (m_repeats > 0)
        out.push_back("  ... (repeated " + std::to_string(m_repeats) + (m_repeats == 1 ? " more time)" : " more times)"));
    m_repeats = 0;
}
