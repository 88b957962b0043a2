#pragma once

#include <functional>

#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>

// Signals brought into the event loop through a pipe: the handler only notes the request (and,
// for the stop signals, asks a send in progress to end) and writes a wake-up byte, and the
// loop calls back, where any code may run. However many came since the last call, the loop
// calls back once: with the stop signal when one came (nothing else then), else with SIGHUP
// when one came.
class SignalPipe : public wxEventLoopSourceHandler
{
public:
    using Callback = std::function<void(int signal)>;

    SignalPipe() = default;
    ~SignalPipe() override;
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

    // Catches SIGTERM, SIGINT and SIGHUP from now on; false when the pipe or the loop's source
    // could not be made.
    bool Start(Callback onSignal);
    // Leaves the event loop; the signals are still caught, and only wake nothing. Must come
    // before the toolkit is cleaned up.
    void Stop();

    void OnReadWaiting() override;
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override {}

private:
    int m_read = -1;
    wxEventLoopSource* m_source = nullptr;
    Callback m_onSignal;
};
