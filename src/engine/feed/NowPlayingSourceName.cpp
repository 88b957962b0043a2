#include "engine/feed/NowPlayingSourceName.h"

#include <cctype>

#include "engine/platform/EncoderAddress.h"

namespace
{
bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    std::size_t i = 0;
    for (; prefix[i] != '\0'; ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

bool Fail(std::string* reason, const char* why)
{
    if (reason)
        *reason = why;
    return false;
}

// "artist=A,title=T" or "title=T,artist=A": the first key's value runs up to the other key.
bool SplitArtistAndTitle(const std::string& text, LineSelector& selector)
{
    const bool artistFirst = text.rfind("artist=", 0) == 0;
    if (!artistFirst && text.rfind("title=", 0) != 0)
        return false;
    const std::string firstKey = artistFirst ? "artist=" : "title=";
    const std::string secondKey = artistFirst ? ",title=" : ",artist=";
    const std::size_t split = text.find(secondKey);
    if (split == std::string::npos)
        return false;
    const std::string first = text.substr(firstKey.size(), split - firstKey.size());
    const std::string second = text.substr(split + secondKey.size());
    selector.artistPath = artistFirst ? first : second;
    selector.titlePath = artistFirst ? second : first;
    return true;
}

bool ParseSelector(const std::string& text, LineSelector& selector, std::string* reason)
{
    const char* const wrongSelector =
        "a selector #json:POINTER or #xml:XPATH, or for artist and title "
        "#json:artist=POINTER,title=POINTER or #xml:artist=XPATH,title=XPATH";
    std::string rest;
    if (StartsWithNoCase(text, "json:"))
        selector.language = SelectorLanguage::Json;
    else if (StartsWithNoCase(text, "xml:"))
        selector.language = SelectorLanguage::Xml;
    else
        return Fail(reason, wrongSelector);
    rest = text.substr(selector.language == SelectorLanguage::Json ? 5 : 4);
    if (rest.rfind("artist=", 0) == 0 || rest.rfind("title=", 0) == 0)
    {
        if (!SplitArtistAndTitle(rest, selector) || selector.titlePath.empty() ||
            selector.artistPath.empty())
            return Fail(reason, wrongSelector);
    }
    else
    {
        if (rest.empty())
            return Fail(reason, wrongSelector);
        selector.titlePath = rest;
    }
    // A JSON pointer is empty (the whole document) or starts with '/'.
    if (selector.language == SelectorLanguage::Json)
        for (const std::string* pointer : {&selector.titlePath, &selector.artistPath})
            if (!pointer->empty() && (*pointer)[0] != '/')
                return Fail(reason, "a JSON pointer that starts with /, such as "
                                    "#json:/icestats/source/title");
    return true;
}

bool ParseWeb(const std::string& name, NowPlayingSourceName& source, std::string* reason)
{
    source.kind = NowPlayingSourceKind::Web;
    const std::size_t hash = name.find('#');
    source.path = name.substr(0, hash);
    const std::size_t schemeEnd = source.path.find("://") + 3;
    const std::size_t hostEnd = source.path.find_first_of("/?", schemeEnd);
    const std::string authority = source.path.substr(schemeEnd, hostEnd - schemeEnd);
    if (authority.empty() || authority[0] == ':' || authority[0] == '@' ||
        source.path.find_first_of(" \t\r\n") != std::string::npos)
        return Fail(reason, "an address such as http://HOST:PORT/status-json.xsl");
    if (hash == std::string::npos)
        return true;
    return ParseSelector(name.substr(hash + 1), source.selector, reason);
}

bool ParseListen(const std::string& name, NowPlayingSourceName& source, std::string* reason)
{
    const char* const wrongListen = "listen:udp:HOST:PORT or listen:tcp:HOST:PORT (an IPv6 "
                                    "address in brackets, PORT 1 to 65535)";
    const std::string rest = name.substr(7);  // after "listen:"
    if (StartsWithNoCase(rest, "udp:"))
        source.kind = NowPlayingSourceKind::ListenUdp;
    else if (StartsWithNoCase(rest, "tcp:"))
        source.kind = NowPlayingSourceKind::ListenTcp;
    else
        return Fail(reason, wrongListen);
    // The encoders' HOST:PORT rules, brackets and all.
    const EncoderAddress address = ParseEncoderAddress("tcp://" + rest.substr(4));
    if (address.malformed || !address.IsNetwork())
        return Fail(reason, wrongListen);
    source.host = address.host;
    source.port = address.port;
    return true;
}
}

bool LooksLikeNetworkSourceName(const std::string& name)
{
    return StartsWithNoCase(name, "http://") || StartsWithNoCase(name, "https://") ||
           StartsWithNoCase(name, "listen:");
}

std::optional<NowPlayingSourceName> ParseNowPlayingSourceName(const std::string& name,
                                                              std::string* reason)
{
    NowPlayingSourceName source;
    if (StartsWithNoCase(name, "http://") || StartsWithNoCase(name, "https://"))
    {
        if (!ParseWeb(name, source, reason))
            return std::nullopt;
        return source;
    }
    if (StartsWithNoCase(name, "listen:"))
    {
        if (!ParseListen(name, source, reason))
            return std::nullopt;
        return source;
    }
    source.path = name;
    return source;
}

std::string WithoutCredentials(const std::string& name)
{
    const std::size_t scheme = name.find("://");
    if (scheme == std::string::npos)
        return name;
    const std::size_t hostStart = scheme + 3;
    const std::size_t at = name.find('@', hostStart);
    const std::size_t pathStart = name.find_first_of("/?#", hostStart);
    if (at == std::string::npos || (pathStart != std::string::npos && at > pathStart))
        return name;
    return name.substr(0, hostStart) + name.substr(at + 1);
}
