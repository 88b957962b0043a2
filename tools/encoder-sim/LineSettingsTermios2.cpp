// termios2 lives in <asm/termbits.h>, which clashes with <termios.h>: keep it in this file alone.
#include "LineSettings.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

std::optional<LineSettings> ReadLineSettings(int fd)
{
    struct termios2 tio{};
    if (ioctl(fd, TCGETS2, &tio) != 0)
        return std::nullopt;

    LineSettings line;
    line.baud = tio.c_ospeed;
    switch (tio.c_cflag & CSIZE)
    {
    case CS5: line.dataBits = 5; break;
    case CS6: line.dataBits = 6; break;
    case CS7: line.dataBits = 7; break;
    default: line.dataBits = 8; break;
    }
    line.parity = (tio.c_cflag & PARENB) ? ((tio.c_cflag & PARODD) ? 'O' : 'E') : 'N';
    line.stopBits = (tio.c_cflag & CSTOPB) ? 2 : 1;
    return line;
}
