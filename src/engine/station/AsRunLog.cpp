#include "engine/station/AsRunLog.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

const char* const kAsRunHeader = "time\tencoder\tps\trt\trtplus\n";

namespace
{
// A field holds no tab and no line end: they would split the line.
std::string Field(const wxString& text)
{
    std::string field(text.utf8_str());
    for (char& c : field)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return field;
}

wxString Item(const wxString& rt, const RtPlusTag& tag)
{
    const char* name = tag.contentType == RtPlusContentType::ItemArtist  ? "ITEM.ARTIST"
                       : tag.contentType == RtPlusContentType::ItemTitle ? "ITEM.TITLE"
                                                                          : nullptr;
    if (!name)
        return wxString();
    return wxString(name) + "=" + rt.Mid(tag.start, tag.lengthMarker + 1);
}
}

AsRunLog::~AsRunLog()
{
    Close();
}

void AsRunLog::SetPath(const wxString& path)
{
    if (path == m_path)
        return;
    Close();
    m_path = path;
    m_failing = false;
}

void AsRunLog::Close()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
}

bool AsRunLog::OpenIfMoved(int& error)
{
    const std::string path(m_path.fn_str());
    struct stat named {};
    // The path names another file, or none: the log was rotated away.
    if (m_fd >= 0 &&
        (stat(path.c_str(), &named) != 0 || named.st_dev != m_device || named.st_ino != m_inode))
        Close();
    if (m_fd >= 0)
        return true;
    m_fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    if (m_fd < 0)
    {
        error = errno;
        return false;
    }
    struct stat opened {};
    if (fstat(m_fd, &opened) != 0)
    {
        error = errno;
        Close();
        return false;
    }
    m_device = opened.st_dev;
    m_inode = opened.st_ino;
    return true;
}

bool AsRunLog::Append(const std::string& lines, int& error)
{
    if (!OpenIfMoved(error))
        return false;
    // Empty: new, created again, or truncated in place; the header goes with the line, in the
    // same write.
    struct stat now {};
    if (fstat(m_fd, &now) != 0)
    {
        error = errno;
        return false;
    }
    const bool empty = S_ISREG(now.st_mode) && now.st_size == 0;
    const std::string chunk = empty ? kAsRunHeader + lines : lines;
    std::size_t written = 0;
    while (written < chunk.size())
    {
        const ssize_t n = write(m_fd, chunk.data() + written, chunk.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            error = n < 0 ? errno : ENOSPC;
            Close();  // opened afresh at the next line
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

wxString AsRunLog::Record(const wxDateTime& when, const SendReport& report, const wxString& ps,
                          const wxString& rt, const std::optional<RtPlusTags>& rtTags)
{
    if (m_path.empty())
        return wxString();
    const std::string time = FormatAsRunTime(when);
    const std::string texts =
        "\t" + Field(ps) + "\t" + Field(rt) + "\t" + Field(DescribeRtPlusItems(rt, rtTags)) + "\n";
    int error = 0;
    bool written = true;
    for (const EncoderSendResult& encoder : report.encoders)
        if (encoder.outcome == SendOutcome::Sent)
            written = Append(time + "\t" + Field(encoder.portName) + texts, error) && written;
    if (written)
    {
        m_failing = false;
        return wxString();
    }
    if (m_failing)
        return wxString();
    m_failing = true;
    return wxString::Format("Cannot write the as-run record %s: %s; sending goes on", m_path,
                            std::strerror(error));
}

std::string FormatAsRunTime(const wxDateTime& when)
{
    const std::time_t instant = when.GetTicks();
    std::tm fields{};
    localtime_r(&instant, &fields);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &fields);
    // "+0200" becomes "+02:00", as ISO 8601's extended form writes it.
    std::string stamp(text);
    if (stamp.size() >= 5)
        stamp.insert(stamp.size() - 2, ":");
    return stamp;
}

wxString DescribeRtPlusItems(const wxString& rt, const std::optional<RtPlusTags>& rtTags)
{
    if (!rtTags)
        return wxString();
    const wxString first = Item(rt, rtTags->first);
    const wxString second = Item(rt, rtTags->second);
    return first.empty() || second.empty() ? first + second : first + ";" + second;
}
