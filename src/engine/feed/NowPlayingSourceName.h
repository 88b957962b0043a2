#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Where the now-playing line comes from, as a name written like a port: a file's path, an
// http:// or https:// address polled for a status page (with an optional selector after '#'),
// or listen:udp:HOST:PORT / listen:tcp:HOST:PORT, where the playout pushes each line.
enum class NowPlayingSourceKind
{
    File,
    Web,
    ListenUdp,
    ListenTcp,
};

// What part of a status page is the line: the body's first line, a JSON pointer (RFC 6901) or
// an XPath expression; with artistPath set, the artist and the title are taken apart and joined
// by the title split.
enum class SelectorLanguage
{
    FirstLine,
    Json,
    Xml,
};

struct LineSelector
{
    SelectorLanguage language = SelectorLanguage::FirstLine;
    std::string titlePath;   // the whole line, or the title when artistPath is set
    std::string artistPath;  // empty: titlePath gives the whole line
};

struct NowPlayingSourceName
{
    NowPlayingSourceKind kind = NowPlayingSourceKind::File;
    std::string path;  // File: the path; Web: the address without its selector
    LineSelector selector;
    std::string host;  // Listen: where to bind (an IPv6 address without its brackets)
    std::uint16_t port = 0;

    bool IsNetwork() const { return kind != NowPlayingSourceKind::File; }
};

// Reads a source name. A name that starts "http://", "https://" or "listen:" (in any case) is a
// network source and must be well formed; anything else is a file's path. Selectors:
//   #json:/icestats/source/title           one pointer, the whole line
//   #json:artist=/a/artist,title=/a/title  artist and title
//   #xml:string(/XML/TRACK/@TITLE)         one XPath expression
//   #xml:artist=EXPR,title=EXPR            artist and title
// Nothing and a reason (worded to follow "must be ...") for a malformed network name.
std::optional<NowPlayingSourceName> ParseNowPlayingSourceName(const std::string& name,
                                                              std::string* reason = nullptr);

// Whether the name is a network source (well formed or not): such a name is never a file.
bool LooksLikeNetworkSourceName(const std::string& name);

// The name as a log may show it: "https://user:secret@host/x" is "https://host/x"; any other
// name as it stands.
std::string WithoutCredentials(const std::string& name);
