// The service's signals as its event loop receives them: raised in this process, where each
// raise runs the handler at once (the kernel folds nothing), so a burst is exactly as long as
// the test makes it. In a child: the handlers and the stop request hold for its whole life.
#include <csignal>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/init.h>

#include "service/SignalPipe.h"

namespace
{
// Runs check in a child with the toolkit's base initialised; true when it returned true.
bool InChild(bool (*check)())
{
    const pid_t child = fork();
    if (child == 0)
    {
        wxInitializer toolkit;
        _exit(toolkit.IsOk() && check() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// More reload signals than the pipe holds bytes (64 KiB), then a stop: the loop hears of the
// stop, once, and of nothing else. Then a burst of reloads alone is one reload.
bool BurstFoldsAndTheStopIsNeverLost()
{
    std::vector<int> calls;
    SignalPipe pipe;
    if (!pipe.Start([&](int signal) { calls.push_back(signal); }))
        return false;
    for (int i = 0; i < 70000; ++i)
        raise(SIGHUP);
    raise(SIGTERM);
    pipe.OnReadWaiting();
    if (calls != std::vector<int>{SIGTERM})
        return false;

    calls.clear();
    for (int i = 0; i < 1000; ++i)
        raise(SIGHUP);
    pipe.OnReadWaiting();
    pipe.OnReadWaiting();  // a wake-up with nothing new calls nobody
    return calls == std::vector<int>{SIGHUP};
}

TEST(SignalPipeTest, ABurstOfReloadsFoldsIntoOneAndAStopAfterItIsNeverLost)
{
    EXPECT_TRUE(InChild(BurstFoldsAndTheStopIsNeverLost));
}
}
