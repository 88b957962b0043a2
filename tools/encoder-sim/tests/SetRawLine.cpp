// termios2 lives in <asm/termbits.h>, which clashes with <termios.h>: keep it in this file alone.
#include "SetRawLine.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

bool SetRawLine(int fd, unsigned baud)
{
    struct termios2 tio{};
    if (ioctl(fd, TCGETS2, &tio) != 0)
        return false;
    tio.c_cflag &= ~(CBAUD | CSIZE | PARENB | CSTOPB);
    tio.c_cflag |= BOTHER | CS8 | CREAD;
    tio.c_iflag &= ~INPCK;
    tio.c_oflag &= ~OPOST;
    tio.c_ispeed = baud;
    tio.c_ospeed = baud;
    return ioctl(fd, TCSETS2, &tio) == 0;
}
