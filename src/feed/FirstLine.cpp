#include "feed/FirstLine.h"

#include <cstdio>

std::string ReadFirstLineBytes(const wxString& path)
{
    std::string line;
    std::FILE* file = std::fopen(path.fn_str(), "rb");
    if (!file)
        return line;

    char buffer[4096];
    bool ended = false;
    while (!ended)
    {
        const std::size_t count = std::fread(buffer, 1, sizeof buffer, file);
        if (count == 0)
            break;
        for (std::size_t i = 0; i < count; ++i)
        {
            if (buffer[i] == '\n' || buffer[i] == '\r')
            {
                ended = true;
                break;
            }
            line.push_back(buffer[i]);
        }
    }
    std::fclose(file);
    return line;
}
