#pragma once

#include "engine/feed/NetworkNowPlayingSource.h"

// A status page polled every pollSeconds: a line goes out when it differs from the last one
// the page gave, so a page that stays the same sends nothing again. Conditional requests
// (ETag, Last-Modified) spare an unchanged page its body.
class WebNowPlayingSource : public NetworkNowPlayingSource
{
public:
    WebNowPlayingSource(const NowPlayingSourceName& name, const NetworkSourceOptions& options);
    ~WebNowPlayingSource() override { Stop(); }

    void Reset() override {}

private:
    void Run() override;
};
