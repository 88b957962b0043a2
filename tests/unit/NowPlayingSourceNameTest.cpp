// Now-playing source names, the senders' allow list and the line a status page holds: plain
// functions, no network.
#include <arpa/inet.h>
#include <netinet/in.h>

#include <gtest/gtest.h>

#include "engine/feed/NowPlayingSourceName.h"
#include "engine/feed/StatusPageLine.h"
#include "engine/platform/SenderAllowList.h"

namespace
{
struct NameCase
{
    const char* label;
    const char* name;
    bool ok;
    NowPlayingSourceKind kind;
    const char* path;  // the file, or the address without its selector
    SelectorLanguage language;
    const char* titlePath;
    const char* artistPath;
    const char* host;
    int port;
};

void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << c.label;
}

using K = NowPlayingSourceKind;
using L = SelectorLanguage;
const NameCase s_names[] = {
    {"File", "/srv/playout/now.txt", true, K::File, "/srv/playout/now.txt", L::FirstLine, "", "",
     "", 0},
    {"RelativeFileWithHash", "songs#1.txt", true, K::File, "songs#1.txt", L::FirstLine, "", "", "",
     0},
    {"PlainPage", "http://127.0.0.1:8000/np.txt", true, K::Web, "http://127.0.0.1:8000/np.txt",
     L::FirstLine, "", "", "", 0},
    {"Icecast", "http://127.0.0.30:8000/status-json.xsl#json:/icestats/source/title", true,
     K::Web, "http://127.0.0.30:8000/status-json.xsl", L::Json, "/icestats/source/title", "",
     "", 0},
    {"IcecastIndex", "HTTPS://127.0.0.30/status-json.xsl#json:/icestats/source/0/title", true,
     K::Web, "HTTPS://127.0.0.30/status-json.xsl", L::Json, "/icestats/source/0/title", "", "",
     0},
    {"JsonArtistTitle", "http://h/np#json:artist=/now/artist,title=/now/title", true, K::Web,
     "http://h/np", L::Json, "/now/title", "/now/artist", "", 0},
    {"JsonTitleArtist", "http://h/np#json:title=/t,artist=/a", true, K::Web, "http://h/np",
     L::Json, "/t", "/a", "", 0},
    {"Xml", "http://h/np.xml#xml:string(/XML/TRACK/@TITLE)", true, K::Web, "http://h/np.xml",
     L::Xml, "string(/XML/TRACK/@TITLE)", "", "", 0},
    {"XmlArtistTitle", "http://h/np.xml#xml:artist=/a/@x,title=concat(/a/@t, '!')", true, K::Web,
     "http://h/np.xml", L::Xml, "concat(/a/@t, '!')", "/a/@x", "", 0},
    {"Udp", "listen:udp:0.0.0.0:5000", true, K::ListenUdp, "", L::FirstLine, "", "", "0.0.0.0",
     5000},
    {"TcpIpv6", "LISTEN:TCP:[::]:6000", true, K::ListenTcp, "", L::FirstLine, "", "", "::", 6000},
    {"NoHost", "http:///np.txt", false, K::File, "", L::FirstLine, "", "", "", 0},
    {"UnknownSelector", "http://h/np#yaml:/a", false, K::File, "", L::FirstLine, "", "", "", 0},
    {"EmptyPointer", "http://h/np#json:", false, K::File, "", L::FirstLine, "", "", "", 0},
    {"PointerWithoutSlash", "http://h/np#json:icestats", false, K::File, "", L::FirstLine, "", "",
     "", 0},
    {"ArtistWithoutTitle", "http://h/np#json:artist=/a", false, K::File, "", L::FirstLine, "", "",
     "", 0},
    {"ListenWhat", "listen:sctp:127.0.0.1:5000", false, K::File, "", L::FirstLine, "", "", "", 0},
    {"ListenNoPort", "listen:udp:127.0.0.1", false, K::File, "", L::FirstLine, "", "", "", 0},
    {"ListenPortZero", "listen:tcp:127.0.0.1:0", false, K::File, "", L::FirstLine, "", "", "", 0},
    {"ListenBareIpv6", "listen:udp:::1:5000", false, K::File, "", L::FirstLine, "", "", "", 0},
};

class SourceNameTest : public testing::TestWithParam<NameCase>
{
};

TEST_P(SourceNameTest, ReadsTheName)
{
    const NameCase& c = GetParam();
    std::string reason;
    const std::optional<NowPlayingSourceName> name = ParseNowPlayingSourceName(c.name, &reason);
    ASSERT_EQ(name.has_value(), c.ok) << reason;
    EXPECT_EQ(LooksLikeNetworkSourceName(c.name), c.kind != K::File || !c.ok);
    if (!name)
    {
        EXPECT_FALSE(reason.empty()) << "a refusal says what the name must be";
        return;
    }
    EXPECT_EQ(name->kind, c.kind);
    EXPECT_EQ(name->path, c.path);
    EXPECT_EQ(name->selector.language, c.language);
    EXPECT_EQ(name->selector.titlePath, c.titlePath);
    EXPECT_EQ(name->selector.artistPath, c.artistPath);
    EXPECT_EQ(name->host, c.host);
    EXPECT_EQ(name->port, c.port);
}

INSTANTIATE_TEST_SUITE_P(Names, SourceNameTest, testing::ValuesIn(s_names),
                         [](const testing::TestParamInfo<NameCase>& info) {
                             return std::string(info.param.label);
                         });

sockaddr_storage Sender(const char* address)
{
    sockaddr_storage storage{};
    if (inet_pton(AF_INET, address, &reinterpret_cast<sockaddr_in*>(&storage)->sin_addr) == 1)
        storage.ss_family = AF_INET;
    else if (inet_pton(AF_INET6, address, &reinterpret_cast<sockaddr_in6*>(&storage)->sin6_addr) ==
             1)
        storage.ss_family = AF_INET6;
    return storage;
}

TEST(SenderAllowListTest, MatchesAddressesAndNetworks)
{
    struct Case
    {
        const char* list;
        const char* sender;
        bool allowed;
    };
    const Case cases[] = {
        {kDefaultSenderAllowList, "127.0.0.1", true},
        {kDefaultSenderAllowList, "127.45.6.7", true},
        {kDefaultSenderAllowList, "::1", true},
        {kDefaultSenderAllowList, "::ffff:127.0.0.1", true},  // a dual-stack socket's sender
        {"127.0.0.20", "127.0.0.20", true},
        {"127.0.0.20", "127.0.0.21", false},
        {"127.0.0.20", "::1", false},
        {" 127.1.0.0/16 , 127.0.1.0/25", "127.0.1.127", true},
        {"127.1.0.0/16, 127.0.1.0/25", "127.0.1.128", false},
        {"127.1.0.0/16, 127.0.1.0/25", "127.1.255.255", true},
        {"127.1.2.3/0", "127.9.9.9", true},
        {"::1", "::1", true},
        {"::1", "127.0.0.1", false},
        // IPv6 networks, in the loopback's IPv4-mapped space.
        {"::ffff:127.0.0.0/104", "::ffff:127.3.4.5", true},
        {"::ffff:127.0.1.0/121", "::ffff:127.0.1.127", true},
        {"::ffff:127.0.1.0/121", "::ffff:127.0.1.128", false},
    };
    for (const Case& c : cases)
    {
        const std::optional<SenderAllowList> list = ParseSenderAllowList(c.list);
        ASSERT_TRUE(list) << c.list;
        const sockaddr_storage sender = Sender(c.sender);
        EXPECT_EQ(IsSenderAllowed(*list, reinterpret_cast<const sockaddr*>(&sender)), c.allowed)
            << c.list << " / " << c.sender;
    }
    const sockaddr_storage mapped = Sender("::ffff:127.0.2.7");
    EXPECT_EQ(DescribeSenderAddress(reinterpret_cast<const sockaddr*>(&mapped)), "127.0.2.7");
}

TEST(SenderAllowListTest, RefusesWhatIsNoAddress)
{
    for (const char* list : {"", "localhost", "127.0.0.1,", "127.0.0.0/33", "::1/129",
                             "127.0.0.0/", "127.0.0.0/-1", "127.0.0.0/8/8", "127.0.0"})
        EXPECT_FALSE(ParseSenderAllowList(list)) << '"' << list << '"';
}

struct PageCase
{
    const char* label;
    const char* body;
    const char* selector;  // a source name's part after '#', "" for the first line
    bool found;
    const char* lineOrError;  // the line, or a part of the error
};

void PrintTo(const PageCase& c, std::ostream* os)
{
    *os << c.label;
}

const char* const s_icecastOne =
    R"({"icestats":{"admin":"x","source":{"listeners":3,"title":"Nina Simone - Sinnerman"}}})";
const char* const s_icecastMany =
    R"({"icestats":{"source":[{"title":"First - One"},{"title":"Second - Two","bitrate":128}]}})";
const char* const s_playoutXml =
    R"(<?xml version="1.0" encoding="ISO-8859-1"?>)"
    "<XML><TRACK ARTIST=\"Bj\xf6rk\" TITLE=\"J\xf3ga\"><NEXT>Later</NEXT></TRACK></XML>";

const PageCase s_pages[] = {
    {"FirstLine", "Artist - Title\r\nsecond line", "", true, "Artist - Title"},
    {"EmptyBody", "", "", true, ""},
    {"IcecastOneSource", s_icecastOne, "json:/icestats/source/title", true,
     "Nina Simone - Sinnerman"},
    {"IcecastSeveralSources", s_icecastMany, "json:/icestats/source/1/title", true,
     "Second - Two"},
    {"JsonNumber", s_icecastMany, "json:/icestats/source/1/bitrate", true, "128"},
    {"JsonNull", R"({"t":null})", "json:/t", true, ""},
    {"JsonEscapedKey", R"({"a/b":{"m~n":"x"}})", "json:/a~1b/m~0n", true, "x"},
    {"JsonArtistTitle", R"({"a":"Air","t":"Alone"})", "json:artist=/a,title=/t", true,
     "Air / Alone"},
    {"JsonNoArtist", R"({"a":"","t":"Alone"})", "json:artist=/a,title=/t", true, "Alone"},
    {"JsonPointerNamesNothing", s_icecastOne, "json:/icestats/source/0/title", false,
     "names nothing"},
    {"JsonObjectIsNoText", s_icecastOne, "json:/icestats/source", false, "object"},
    {"BrokenJson", R"({"icestats": {"source": )", "json:/icestats", false, "no JSON"},
    {"XmlAttribute", s_playoutXml, "xml:string(/XML/TRACK/@TITLE)", true, "J\xc3\xb3ga"},
    {"XmlNodeSet", s_playoutXml, "xml:/XML/TRACK/NEXT", true, "Later"},
    {"XmlArtistTitle", s_playoutXml, "xml:artist=/XML/TRACK/@ARTIST,title=/XML/TRACK/@TITLE",
     true, "Bj\xc3\xb6rk / J\xc3\xb3ga"},
    {"XmlNamesNothing", s_playoutXml, "xml:/XML/PREVIOUS", false, "names nothing"},
    {"BadXPath", s_playoutXml, "xml:/XML/[", false, "no XPath"},
    {"BrokenXml", "<XML><TRACK>", "xml:/XML", false, "no XML"},
};

class StatusPageLineTest : public testing::TestWithParam<PageCase>
{
};

TEST_P(StatusPageLineTest, PicksTheLine)
{
    const PageCase& c = GetParam();
    const std::string name = std::string("http://h/p") + (*c.selector ? "#" : "") + c.selector;
    const std::optional<NowPlayingSourceName> source = ParseNowPlayingSourceName(name);
    ASSERT_TRUE(source) << name;
    const StatusPageLine line = SelectStatusPageLine(c.body, source->selector, " / ");
    ASSERT_EQ(line.found, c.found) << line.error;
    if (c.found)
        EXPECT_EQ(line.line, c.lineOrError);
    else
        EXPECT_NE(line.error.find(c.lineOrError), std::string::npos) << line.error;
}

INSTANTIATE_TEST_SUITE_P(Pages, StatusPageLineTest, testing::ValuesIn(s_pages),
                         [](const testing::TestParamInfo<PageCase>& info) {
                             return std::string(info.param.label);
                         });

TEST(NowPlayingSourceLogName, LeavesOutCredentialsOnly)
{
    const std::pair<const char*, const char*> cases[] = {
        {"https://user:secret@127.0.0.2/x#json:/t", "https://127.0.0.2/x#json:/t"},
        {"http://user@127.0.0.1:8000/status", "http://127.0.0.1:8000/status"},
        {"http://127.0.0.1/a@b", "http://127.0.0.1/a@b"},
        {"http://127.0.0.1?who=a@b", "http://127.0.0.1?who=a@b"},
        {"listen:udp:127.0.0.1:5000", "listen:udp:127.0.0.1:5000"},
        {"/srv/playout/CurrentSong.txt", "/srv/playout/CurrentSong.txt"},
    };
    for (const auto& [name, shown] : cases)
        EXPECT_EQ(WithoutCredentials(name), shown) << name;
}

TEST(StatusPageLineJoinTest, AnEmptySplitJoinsWithADash)
{
    const std::optional<NowPlayingSourceName> source =
        ParseNowPlayingSourceName("http://h/p#json:artist=/a,title=/t");
    ASSERT_TRUE(source);
    EXPECT_EQ(SelectStatusPageLine(R"({"a":"Air","t":"Alone"})", source->selector, "").line,
              "Air - Alone");
}
}
