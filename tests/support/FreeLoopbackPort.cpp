#include "support/FreeLoopbackPort.h"

#include <sys/socket.h>
#include <unistd.h>

int FreeLoopbackPort(int type, sockaddr_in* address)
{
    sockaddr_in bound{};
    bound.sin_family = AF_INET;
    bound.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int fd = socket(AF_INET, type, 0);
    socklen_t size = sizeof bound;
    bind(fd, reinterpret_cast<sockaddr*>(&bound), sizeof bound);
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &size);
    close(fd);
    if (address)
        *address = bound;
    return ntohs(bound.sin_port);
}
