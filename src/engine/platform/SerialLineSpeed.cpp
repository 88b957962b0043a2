#include "engine/platform/SerialLineSpeed.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

bool SetLineSpeed(int fd, unsigned baudRate)
{
    struct termios2 line = {};
    if (ioctl(fd, TCGETS2, &line) != 0)
        return false;

    // BOTHER takes the rate from c_ospeed/c_ispeed as a plain number, so 14400 is as good as
    // 9600; the input rate is set too rather than left to follow some older setting.
    line.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    line.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    line.c_ospeed = baudRate;
    line.c_ispeed = baudRate;
    return ioctl(fd, TCSETS2, &line) == 0;
}
