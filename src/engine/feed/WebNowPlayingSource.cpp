#include "engine/feed/WebNowPlayingSource.h"

#include "engine/feed/StatusPageLine.h"
#include "engine/platform/WebFetch.h"

WebNowPlayingSource::WebNowPlayingSource(const NowPlayingSourceName& name,
                                         const NetworkSourceOptions& options)
    : NetworkNowPlayingSource(name, options)
{
    InitializeWebFetch();  // not thread-safe: done here, on the thread that configures
}

void WebNowPlayingSource::Run()
{
    const std::string caFile(m_options.network.caFile.utf8_str());
    WebValidators validators;
    std::optional<std::string> lastLine;  // of this run: a new start hands out the first
    WebFetcher fetcher;
    do
    {
        const WebFetchResult fetched = fetcher.Fetch(m_name.path, validators, caFile, StopFlag());
        switch (fetched.kind)
        {
        case WebFetchResult::Kind::Stopped:
            return;
        case WebFetchResult::Kind::Failed:
            // The next request asks for the whole page again.
            validators = WebValidators();
            SetProblem(fetched.error);
            break;
        case WebFetchResult::Kind::NotModified:
            SetProblem(std::string());
            break;
        case WebFetchResult::Kind::Body:
        {
            const StatusPageLine line =
                SelectStatusPageLine(fetched.body, m_name.selector, m_options.titleSplit);
            if (!line.found)
            {
                validators = WebValidators();
                SetProblem(line.error);
                break;
            }
            validators = fetched.validators;
            SetProblem(std::string());
            if (lastLine != line.line)
            {
                lastLine = line.line;
                Deliver(line.line);
            }
            break;
        }
        }
    } while (WaitFor(m_options.network.pollSeconds * 1000));
}
