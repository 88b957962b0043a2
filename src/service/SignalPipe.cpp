#include "service/SignalPipe.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

#include "engine/platform/Interruption.h"

namespace
{
int s_write = -1;

// Async-signal-safe only: a flag and a write.
void OnSignal(int signal)
{
    const int saved = errno;
    if (signal == SIGTERM || signal == SIGINT)
        RequestInterruption();
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t ignored = write(s_write, &byte, 1);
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
    unsigned char signals[64];
    ssize_t count;
    while ((count = read(m_read, signals, sizeof signals)) > 0)
    {
        for (ssize_t i = 0; i < count; ++i)
            if (m_onSignal)
                m_onSignal(signals[i]);
    }
}
