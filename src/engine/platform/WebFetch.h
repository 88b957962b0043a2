#pragma once

#include <atomic>
#include <cstddef>
#include <string>

// One conditional GET of a status page, with libcurl: at most 3 redirects (HTTP and HTTPS
// only), 3 s for the whole request, a body of at most kWebBodyLimit bytes, certificates checked
// against the system's store and an extra CA file when one is named.
constexpr std::size_t kWebBodyLimit = 64 * 1024;
constexpr long kWebTimeoutMs = 3000;
constexpr long kWebMaxRedirects = 3;

struct WebValidators
{
    std::string etag;
    std::string lastModified;
};

struct WebFetchResult
{
    enum class Kind
    {
        Body,         // a 2xx answer with its body
        NotModified,  // 304: the page is as it was
        Failed,       // see error
        Stopped,      // the stop flag was set
    };
    Kind kind = Kind::Failed;
    long status = 0;
    std::string body;
    WebValidators validators;  // the answer's, to send with the next request
    std::string error;         // "HTTP 404", "Timeout was reached", "the page is over 64 KiB"
};

// Asks for pages again and again, keeping one libcurl handle: its connection to the server
// stays open between polls where the server allows, so a poll costs one request. One thread
// at a time.
class WebFetcher
{
public:
    WebFetcher();
    ~WebFetcher();
    WebFetcher(const WebFetcher&) = delete;
    WebFetcher& operator=(const WebFetcher&) = delete;

    // Fetches url; validators from the last answer make the request conditional. Returns early
    // with Stopped when stop becomes true.
    WebFetchResult Fetch(const std::string& url, const WebValidators& validators,
                         const std::string& extraCaFile, const std::atomic<bool>& stop);

private:
    void* m_handle;  // CURL*
};

// One request with a handle of its own.
WebFetchResult FetchWebPage(const std::string& url, const WebValidators& validators,
                            const std::string& extraCaFile, const std::atomic<bool>& stop);

// Sets up libcurl once for the process; call before any thread fetches.
void InitializeWebFetch();
