#include "service/SignalPipe.h"

#include <atomic>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

#include "engine/platform/Interruption.h"

namespace
{
// What the signals asked for, set by the handler and taken by the loop: a burst of one kind
// folds into one request, and a stop is never lost behind anything (a full pipe loses only a
// wake-up byte, and one is already waiting then).
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler sets these");
std::atomic<int> s_stopSignal{0};
std::atomic<bool> s_reload{false};
int s_write = -1;

// Async-signal-safe only: flags and a write.
void OnSignal(int signal)
{
    const int saved = errno;
    if (signal == SIGTERM || signal == SIGINT)
    {
        RequestInterruption();
        s_stopSignal.store(signal);
    }
    else
    {
        s_reload.store(true);
    }
    const unsigned char wake = 1;
    [[maybe_unused]] const ssize_t ignored = write(s_write, &wake, 1);
    errno = saved;
}
}

SignalPipe::~SignalPipe()
{
    Stop();
}

void SignalPipe::Stop()
{
    delete m_source;
    m_source = nullptr;
    m_onSignal = nullptr;
}

bool SignalPipe::Start(Callback onSignal)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    m_read = fds[0];
    s_write = fds[1];
    m_onSignal = std::move(onSignal);
    m_source = wxEventLoopBase::AddSourceForFD(m_read, this, wxEVENT_SOURCE_INPUT);
    if (!m_source)
        return false;

    // No SA_RESTART: a stop signal must wake a pause or a poll of the send in progress.
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
    return true;
}

void SignalPipe::OnReadWaiting()
{
    // The wake-up bytes only wake: what happened is in the flags, taken after the pipe is
    // empty so that a signal arriving meanwhile wakes the loop again.
    unsigned char bytes[256];
    while (read(m_read, bytes, sizeof bytes) > 0)
    {
    }
    if (!m_onSignal)
        return;
    if (const int stop = s_stopSignal.exchange(0))
    {
        m_onSignal(stop);  // a reload that was asked for too no longer matters
        return;
    }
    if (s_reload.exchange(false))
        m_onSignal(SIGHUP);
}
