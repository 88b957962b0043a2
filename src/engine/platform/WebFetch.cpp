#include "engine/platform/WebFetch.h"

#include <memory>
#include <mutex>

#include <strings.h>

#include <curl/curl.h>

namespace
{
struct Transfer
{
    std::string body;
    bool overLimit = false;
    WebValidators validators;
    const std::atomic<bool>* stop = nullptr;
};

size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    Transfer& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer.body.size() + bytes > kWebBodyLimit)
    {
        transfer.overLimit = true;
        return 0;  // ends the transfer with a write error
    }
    transfer.body.append(data, bytes);
    return bytes;
}

std::string HeaderValue(const std::string& line, const char* name)
{
    const std::size_t length = std::char_traits<char>::length(name);
    if (line.size() <= length || strncasecmp(line.c_str(), name, length) != 0)
        return std::string();
    std::string value = line.substr(length);
    const std::size_t first = value.find_first_not_of(" \t");
    const std::size_t last = value.find_last_not_of(" \t\r\n");
    return first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
}

size_t OnHeader(char* data, size_t size, size_t count, void* user)
{
    Transfer& transfer = *static_cast<Transfer*>(user);
    const std::string line(data, size * count);
    // A redirect's headers come first: each new status line starts the answer afresh.
    if (line.rfind("HTTP/", 0) == 0)
        transfer.validators = WebValidators();
    if (std::string etag = HeaderValue(line, "ETag:"); !etag.empty())
        transfer.validators.etag = etag;
    if (std::string modified = HeaderValue(line, "Last-Modified:"); !modified.empty())
        transfer.validators.lastModified = modified;
    return size * count;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Transfer*>(user)->stop->load() ? 1 : 0;
}

struct ListDeleter
{
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
}

void InitializeWebFetch()
{
    static std::once_flag s_once;
    std::call_once(s_once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

WebFetcher::WebFetcher()
{
    InitializeWebFetch();
    m_handle = curl_easy_init();
}

WebFetcher::~WebFetcher()
{
    if (m_handle)
        curl_easy_cleanup(static_cast<CURL*>(m_handle));
}

WebFetchResult FetchWebPage(const std::string& url, const WebValidators& validators,
                            const std::string& extraCaFile, const std::atomic<bool>& stop)
{
    WebFetcher fetcher;
    return fetcher.Fetch(url, validators, extraCaFile, stop);
}

WebFetchResult WebFetcher::Fetch(const std::string& url, const WebValidators& validators,
                                 const std::string& extraCaFile, const std::atomic<bool>& stop)
{
    WebFetchResult result;
    if (!m_handle)
    {
        result.error = "libcurl could not start a request";
        return result;
    }
    Transfer transfer;
    transfer.stop = &stop;
    std::unique_ptr<curl_slist, ListDeleter> headers;
    auto addHeader = [&headers](const std::string& header) {
        headers.reset(curl_slist_append(headers.release(), header.c_str()));
    };
    if (!validators.etag.empty())
        addHeader("If-None-Match: " + validators.etag);
    if (!validators.lastModified.empty())
        addHeader("If-Modified-Since: " + validators.lastModified);

    char errorText[CURL_ERROR_SIZE] = "";
    CURL* handle = static_cast<CURL*>(m_handle);
    // Options of the last request go (its headers' list is gone); the connection stays.
    curl_easy_reset(handle);
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kWebMaxRedirects);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, kWebTimeoutMs);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "Telvio");
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    if (!extraCaFile.empty())
    {
        // The named file is trusted besides the system's store, not instead of it.
        curl_easy_setopt(handle, CURLOPT_CAINFO, extraCaFile.c_str());
        curl_easy_setopt(handle, CURLOPT_CAPATH, "/etc/ssl/certs");
    }

    const CURLcode code = curl_easy_perform(handle);
    // The kept handle must not point at this call's buffers once it returns.
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 1L);
    if (stop.load())
    {
        result.kind = WebFetchResult::Kind::Stopped;
        return result;
    }
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &result.status);
    if (transfer.overLimit)
    {
        result.error = "the page is over 64 KiB";
        return result;
    }
    if (code != CURLE_OK)
    {
        result.error = errorText[0] != '\0' ? errorText : curl_easy_strerror(code);
        return result;
    }
    if (result.status == 304)
    {
        result.kind = WebFetchResult::Kind::NotModified;
        result.validators = validators;
        return result;
    }
    if (result.status < 200 || result.status > 299)
    {
        result.error = "HTTP " + std::to_string(result.status);
        return result;
    }
    result.kind = WebFetchResult::Kind::Body;
    result.body = std::move(transfer.body);
    result.validators = transfer.validators;
    return result;
}
