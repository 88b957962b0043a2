#include "engine/platform/PortRead.h"

#include <cerrno>

#include <poll.h>
#include <unistd.h>

long ReadWithin(int fd, void* data, std::size_t size, int timeoutMs)
{
    if (fd < 0)
        return -1;
    pollfd waiting{fd, POLLIN, 0};
    const int ready = poll(&waiting, 1, timeoutMs);
    if (ready < 0)
        return errno == EINTR ? 0 : -1;
    if (ready == 0 || !(waiting.revents & (POLLIN | POLLHUP | POLLERR)))
        return 0;
    const ssize_t count = read(fd, data, size);
    if (count < 0)
        return (errno == EINTR || errno == EAGAIN) ? 0 : -1;
    return static_cast<long>(count);
}
