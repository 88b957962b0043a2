// Status pages over HTTP and HTTPS from a server on 127.0.0.1 (a script of support/): what one
// request brings back, and a polled source's lines, failures and recovery.
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "engine/feed/NetworkNowPlayingSource.h"
#include "engine/platform/WebFetch.h"
#include "support/ChildProgram.h"
#include "support/NowPlayingWait.h"
#include "support/TempFolder.h"

namespace
{
void WriteFile(const std::string& path, const std::string& contents)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

// The status page server on a free loopback port; HTTPS with a certificate and key.
class StatusPageServer
{
public:
    bool Start(const std::string& folder, const std::string& cert = std::string(),
               const std::string& key = std::string())
    {
        std::vector<std::string> args{"/usr/bin/python3",
                                      TELVIO_TEST_SUPPORT_DIR "/status_page_server.py", folder};
        if (!cert.empty())
            args.insert(args.end(), {cert, key});
        std::string port;
        if (!m_server.Start(args, EnvironmentWith({})) ||
            !m_server.ReadLine(port, std::chrono::seconds(10)))
            return false;
        m_base = (cert.empty() ? "http://127.0.0.1:" : "https://127.0.0.1:") + port;
        return true;
    }
    std::string Url(const std::string& path) const { return m_base + path; }

private:
    ChildProgram m_server;
    std::string m_base;
};

class WebSourceTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_folder = new TempFolder;
        s_server = new StatusPageServer;
        WriteFile(*s_folder / "plain.txt", "Plain Artist - Plain Title\nmore\n");
        if (!s_server->Start(s_folder->Path()))
            s_failed = true;
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        delete s_folder;
    }
    void SetUp() override { ASSERT_FALSE(s_failed) << "the status page server did not start"; }

    static WebFetchResult Fetch(const std::string& path, const WebValidators& validators = {})
    {
        const std::atomic<bool> stop{false};
        return FetchWebPage(s_server->Url(path), validators, std::string(), stop);
    }

    std::unique_ptr<NetworkNowPlayingSource> MakeSource(const std::string& name)
    {
        const std::optional<NowPlayingSourceName> parsed = ParseNowPlayingSourceName(name);
        if (!parsed)
            return nullptr;
        NetworkSourceOptions options;
        options.network.pollSeconds = 1;
        return NetworkNowPlayingSource::Create(*parsed, options);
    }

    static TempFolder* s_folder;
    static StatusPageServer* s_server;
    static bool s_failed;
};
TempFolder* WebSourceTest::s_folder = nullptr;
StatusPageServer* WebSourceTest::s_server = nullptr;
bool WebSourceTest::s_failed = false;

TEST_F(WebSourceTest, OneRequest)
{
    using Kind = WebFetchResult::Kind;
    struct Case
    {
        const char* path;
        Kind kind;
        const char* bodyOrError;
    };
    const Case cases[] = {
        {"/file/plain.txt", Kind::Body, "Plain Artist - Plain Title\nmore\n"},
        {"/redirect/3", Kind::Body, "Plain Artist - Plain Title\nmore\n"},
        {"/redirect/4", Kind::Failed, "redirect"},
        // A page may not send the request to a file of this machine.
        {"/to-file", Kind::Failed, ""},
        {"/status/404", Kind::Failed, "HTTP 404"},
        {"/status/500", Kind::Failed, "HTTP 500"},
        {"/huge", Kind::Failed, "over 64 KiB"},
        {"/slow", Kind::Failed, "timed out"},
    };
    for (const Case& c : cases)
    {
        const WebFetchResult result = Fetch(c.path);
        EXPECT_EQ(result.kind, c.kind) << c.path << ": " << result.error;
        if (c.kind == Kind::Body)
            EXPECT_EQ(result.body, c.bodyOrError) << c.path;
        else
            EXPECT_NE(result.error.find(c.bodyOrError), std::string::npos)
                << c.path << ": " << result.error;
    }
}

TEST_F(WebSourceTest, AnUnchangedPageIsNotSentAgain)
{
    const WebFetchResult first = Fetch("/file/plain.txt");
    ASSERT_EQ(first.kind, WebFetchResult::Kind::Body);
    ASSERT_FALSE(first.validators.etag.empty());
    EXPECT_EQ(Fetch("/file/plain.txt", first.validators).kind, WebFetchResult::Kind::NotModified);
}

TEST_F(WebSourceTest, AStopEndsARequestAtOnce)
{
    std::atomic<bool> stop{false};
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stop = true;
    });
    const auto start = std::chrono::steady_clock::now();
    const WebFetchResult result = FetchWebPage(s_server->Url("/slow"), {}, std::string(), stop);
    stopper.join();
    EXPECT_EQ(result.kind, WebFetchResult::Kind::Stopped);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
}

// Icecast's status page: a new title goes out once; a page that fails keeps the title, is
// said once with its reason and again when it works.
TEST_F(WebSourceTest, FollowsAnIcecastPage)
{
    const std::string page = *s_folder / "icecast.json";
    auto icecast = [](const std::string& title) {
        return R"({"icestats":{"source":{"listeners":2,"title":")" + title + R"("}}})";
    };
    WriteFile(page, icecast("First - One"));
    const std::unique_ptr<NetworkNowPlayingSource> source =
        MakeSource(s_server->Url("/file/icecast.json") + "#json:/icestats/source/title");
    ASSERT_TRUE(source);
    NowPlayingWait wait;
    source->Start(wait.Wake());
    ASSERT_TRUE(wait.ForLine(*source, "First - One"));

    std::remove(page.c_str());
    ASSERT_TRUE(wait.ForNotice(*source, "HTTP 404"));
    WriteFile(page, icecast("Second - Two"));
    ASSERT_TRUE(wait.ForLine(*source, "Second - Two"));
    ASSERT_TRUE(wait.ForNotice(*source, "can be read again"));
    EXPECT_EQ(wait.CountNotices("cannot be read"), 1) << "a failure is said once while it lasts";

    // The page holds something else: the pointer names nothing.
    WriteFile(page, R"({"icestats":{"source":[{"title":"A"}]}})");
    ASSERT_TRUE(wait.ForNotice(*source, "names nothing"));
    WriteFile(page, "{ not json");
    ASSERT_TRUE(wait.ForNotice(*source, "no JSON"));
    source->Stop();

    EXPECT_EQ(wait.lines, (std::vector<wxString>{"First - One", "Second - Two"}));
    // A new connection hands out the title the page holds, though it has not changed.
    WriteFile(page, icecast("Second - Two"));
    wait.lines.clear();
    source->Start(wait.Wake());
    EXPECT_TRUE(wait.ForLine(*source, "Second - Two"));
}

TEST_F(WebSourceTest, ChecksCertificates)
{
    TempFolder tls;
    const std::string cert = tls / "cert.pem";
    const std::string key = tls / "key.pem";
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "
                             "/CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
                             key + " -out " + cert + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0) << "openssl could not make a certificate";
    StatusPageServer secure;
    ASSERT_TRUE(secure.Start(s_folder->Path(), cert, key));

    const std::atomic<bool> stop{false};
    const WebFetchResult refused =
        FetchWebPage(secure.Url("/file/plain.txt"), {}, std::string(), stop);
    EXPECT_EQ(refused.kind, WebFetchResult::Kind::Failed) << "a certificate of its own making";
    EXPECT_NE(refused.error.find("certificate"), std::string::npos) << refused.error;

    const WebFetchResult accepted = FetchWebPage(secure.Url("/file/plain.txt"), {}, cert, stop);
    EXPECT_EQ(accepted.kind, WebFetchResult::Kind::Body) << accepted.error;
    EXPECT_EQ(accepted.body, "Plain Artist - Plain Title\nmore\n");
}
}
