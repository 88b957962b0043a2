#pragma once

#include <functional>

#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>
#include <wx/string.h>

#include "engine/platform/FinishedWriteWatch.h"

// Puts a new title on air the moment the playout program finishes writing the now-playing
// file, rather than at the next poll: the watch's descriptor joins the event loop, and each
// finished write calls back from there. The poll stays, for folders that cannot be watched.
class SongFileWatch : public wxEventLoopSourceHandler
{
public:
    using Callback = std::function<void()>;

    SongFileWatch() = default;
    ~SongFileWatch() override { Stop(); }
    SongFileWatch(const SongFileWatch&) = delete;
    SongFileWatch& operator=(const SongFileWatch&) = delete;

    // Watches the file; false (and no calls) when it cannot be watched.
    bool Start(const wxString& path, Callback onFinishedWrite);
    void Stop();

    void OnReadWaiting() override;
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override {}

private:
    FinishedWriteWatch m_watch;
    wxEventLoopSource* m_source = nullptr;
    Callback m_onFinishedWrite;
};
