// A stop request (SIGTERM in the service) reaches every wait of a send within one wait slice,
// on whichever thread the send runs: the signal itself interrupts only the thread it lands on.
// Guards the faults where a worker slept out a whole 500 ms PIRA pause, and a serial write
// against a full line waited out the whole 2 s stall limit, after the request. Each case runs in
// a child, since the request holds for the rest of the process.
#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/encoder/EncoderLink.h"
#include "engine/platform/Interruption.h"
#include "engine/platform/SerialPort.h"
#include "support/PtyPair.h"

namespace
{
using Clock = std::chrono::steady_clock;

// Well above one wait slice, well below the waits the request used to sit out.
constexpr auto kReachBound = std::chrono::milliseconds(300);

// Runs `wait` on a worker thread, requests the stop once `underWay` holds, and says how long
// the worker took to return after it.
Clock::duration TimeToStop(const std::function<void()>& wait,
                           const std::function<bool()>& underWay)
{
    Clock::time_point returned;
    std::thread worker([&] {
        wait();
        returned = Clock::now();
    });
    const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(5);
    while (!underWay() && Clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const Clock::time_point requested = Clock::now();
    RequestInterruption();
    worker.join();
    return returned - requested;
}

bool Readable(int fd)
{
    pollfd line{fd, POLLIN, 0};
    return poll(&line, 1, 0) == 1;
}

struct StopCase
{
    const char* name;
    // Runs in the child; returns how long the worker took to stop.
    Clock::duration (*run)(PtyPair& pty);
};

void PrintTo(const StopCase& c, std::ostream* os)
{
    *os << c.name;
}

Clock::duration PiraPause(PtyPair& pty)
{
    EncoderLink link;
    link.SetPortName(pty.SlavePath());
    link.SetProtocol(EncoderProtocol::Pira);
    // Under way once the first line has reached the line: its 500 ms pause has begun.
    return TimeToStop([&] { link.Send("RADIO", "Song"); },
                      [&] { return Readable(pty.MasterFd()); });
}

Clock::duration WriteToAFullLine(PtyPair& pty)
{
    SerialPort port;
    port.Open(pty.SlavePath());
    port.ConfigureLine(14400);
    // Nobody reads the other end: the write fills the line's buffer and waits for room.
    const std::string lots(1024 * 1024, 'x');
    return TimeToStop([&] { port.Write(lots); }, [&] { return Readable(pty.MasterFd()); });
}

class StopRequestTest : public testing::TestWithParam<StopCase>
{
};

TEST_P(StopRequestTest, ReachesTheWorkerWithinASlice)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        PtyPair pty;
        pty.CloseSlave();
        const Clock::duration took = GetParam().run(pty);
        _exit(took < kReachBound ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

INSTANTIATE_TEST_SUITE_P(Waits, StopRequestTest,
                         testing::Values(StopCase{"PauseBetweenPiraLines", PiraPause},
                                         StopCase{"WriteToAFullLine", WriteToAFullLine}),
                         [](const testing::TestParamInfo<StopCase>& info) {
                             return std::string(info.param.name);
                         });
}
