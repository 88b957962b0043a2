// The termios2 view of a line; <asm/termbits.h> cannot share a file with <termios.h>.
#include "support/PtyPair.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

TtyLineSettings ReadTtyLineSettings(int fd)
{
    TtyLineSettings settings;
    struct termios2 line = {};
    if (ioctl(fd, TCGETS2, &line) != 0)
        return settings;
    settings.valid = true;
    settings.iflag = line.c_iflag;
    settings.oflag = line.c_oflag;
    settings.cflag = line.c_cflag;
    settings.lflag = line.c_lflag;
    settings.outputSpeed = line.c_ospeed;
    settings.inputSpeed = line.c_ispeed;
    settings.outputSpeedIsNumber = (line.c_cflag & CBAUD) == BOTHER;
    settings.inputSpeedIsNumber = ((line.c_cflag >> IBSHIFT) & CBAUD) == BOTHER;
    return settings;
}
