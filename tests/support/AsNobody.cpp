#include "support/AsNobody.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

int RunAsNobody(const std::function<int()>& body)
{
    const pid_t child = fork();
    if (child == -1)
        return -1;
    if (child == 0)
    {
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
            _exit(10);
        _exit(body());
    }
    int status = 0;
    return waitpid(child, &status, 0) == child ? status : -1;
}
