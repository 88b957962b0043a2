/*
 * Reads PIRA text commands, one per CR-terminated line, and keeps the encoder state they set: PS
 * text and mode, label period, RadioText and RadioText Plus tags. FeedByte gathers bytes into
 * m_text until a CR arrives. RunCommand then splits the line at the first '=' and dispatches on
 * the key, sending RTP and RTPRUN through RunRtPlusCommand, which also lists the tagged items.
 * Each accepted command is followed by the line settings, reported when they change, and a summary
 * of the state. Rejected commands change nothing.
 */
#include "PiraDecoder.h"

#include "ByteText.h"
#include "RdsText.h"

namespace
{
constexpr unsigned char s_lineEnd = 0x0D;
constexpr unsigned char s_lineFeed = 0x0A;
// Nominal PIRA line rate, handed to DescribeLineFor.
constexpr unsigned s_piraBaud = 2400;
constexpr std::size_t s_receiverRtLength = 64;

// One to five digits, so stoi in ParseSixNumbers stays within range; the largest value accepted is
// 99999.
bool IsNumber(const std::string& text)
{
    if (text.empty() || text.size() > 5)
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

const char* DescribeMode(int mode)
{
    // Only mode 2 reads as word by word, and 1 or any other value reads as scrolling.
    return mode == 2 ? "split word by word" : "scrolling";
}

// "a,b,c,d,e,f" as six numbers, or nothing.
std::optional<std::array<int, 6>> ParseSixNumbers(const std::string& text)
{
    std::array<int, 6> numbers{};
    std::size_t start = 0;
    for (std::size_t i = 0; i < numbers.size(); ++i)
    {
        // The last field runs to the end of the text, so a seventh value makes it non-numeric and
        // the parse fails. "4,0,9,1,11,5" gives six numbers, while "4,0,9" fails at the fourth
        // find.
        const std::size_t comma = i + 1 < numbers.size() ? text.find(',', start) : text.size();
        if (comma == std::string::npos)
            return std::nullopt;
        const std::string field = text.substr(start, comma - start);
        if (!IsNumber(field))
            return std::nullopt;
        numbers[i] = std::stoi(field);
        start = comma + 1;
    }
    return numbers;
}

// The names receivers give the RT+ content types of a song's items.
std::string NameContentType(int type)
{
    // The entry at index 0 is never returned, because the check needs type above 0.
    static const char* const names[] = {"", "Title", "Album", "Track number", "Artist", "Composition",
                                        "Movement", "Conductor", "Composer", "Band"};
    if (type > 0 && type < static_cast<int>(sizeof names / sizeof names[0]))
        return names[type];
    return "Content type " + std::to_string(type);
}
} // namespace

void PiraDecoder::FeedByte(unsigned char byte, std::vector<std::string>& out)
{
    // After an over-long line, every byte up to and including the next CR is dropped, so its tail
    // is not run as a command.
    if (m_overflow)
    {
        if (byte == s_lineEnd)
            m_overflow = false;
        return;
    }
    if (byte == s_lineEnd)
    {
        RunCommand(out);
        m_text.clear();
        return;
    }
    // The LF of a CRLF arrives with m_text empty and is reported, not stored. A LF in the middle
    // of a line becomes part of the command.
    if (byte == s_lineFeed && m_text.empty())
    {
        out.push_back("stray line feed (0x0A) before a PIRA command; PIRA lines end in CR alone");
        return;
    }
    // The check runs before appending, so m_text never exceeds s_maxLine bytes, and the byte that
    // overflows is dropped as well.
    if (m_text.size() >= s_maxLine)
    {
        out.push_back("PIRA line too long (over " + std::to_string(s_maxLine) + " bytes, starting " +
                      QuoteBytes(m_text.substr(0, 16)) + "); skipping to the next CR");
        m_text.clear();
        m_overflow = true;
        return;
    }
    m_text += static_cast<char>(byte);
}

void PiraDecoder::Flush(std::vector<std::string>& out)
{
    if (!m_text.empty())
        out.push_back("incomplete PIRA line, the line went quiet before its CR: " + QuoteBytes(m_text));
    m_text.clear();
    m_overflow = false;
}

void PiraDecoder::RunCommand(std::vector<std::string>& out)
{
    if (m_text.empty())
    {
        out.push_back("empty PIRA line (CR alone)");
        return;
    }
    // Only the first '=' splits the line, so "RT1=a=b" sets the RT to "a=b".
    const std::size_t equals = m_text.find('=');
    const std::string key = m_text.substr(0, equals);
    const std::string value = equals == std::string::npos ? std::string() : m_text.substr(equals + 1);
    const std::string shown = EscapeBytes(m_text);

    if (equals == std::string::npos)
    {
        out.push_back("unknown PIRA command: " + shown);
        return;
    }
    if (key == "LABPER")
    {
        if (!IsNumber(value))
        {
            out.push_back("malformed PIRA command: " + shown + " (label period is not a number)");
            return;
        }
        m_labelPeriod = value;
        out.push_back("PIRA " + shown + ": label period " + value);
    }
    else if (key == "DPS1MOD")
    {
        if (value != "1" && value != "2")
        {
            out.push_back("malformed PIRA command: " + shown + " (PS mode is 1 or 2)");
            return;
        }
        m_psMode = value[0] - '0';
        out.push_back("PIRA " + shown + ": PS mode " + value + ", " + DescribeMode(m_psMode));
    }
    else if (key == "DPS1")
    {
        // DPS1 and RT1 take any value as sent, including an empty one.
        m_ps = value;
        out.push_back("PIRA DPS1=" + QuoteRdsText(value) + ": PS text");
    }
    else if (key == "RT1")
    {
        m_rt = value;
        out.push_back("PIRA RT1=" + QuoteRdsText(value) + ": RadioText");
        if (value.size() > s_receiverRtLength)
            out.push_back("  RT is " + std::to_string(value.size()) + " characters; a receiver shows the first " +
                          std::to_string(s_receiverRtLength));
    }
    else if (key == "RTP" || key == "RTPRUN")
    {
        if (!RunRtPlusCommand(key, value, out))
            return;
    }
    else
    {
        out.push_back("unknown PIRA command: " + shown);
        return;
    }

    // The line is described only when m_line differs from the settings last reported, not with
    // every command.
    if (m_line && m_line != m_reportedLine)
    {
        out.push_back(DescribeLineFor(*m_line, "PIRA", s_piraBaud));
        m_reportedLine = m_line;
    }
    out.push_back(DescribeState());
}

bool PiraDecoder::RunRtPlusCommand(const std::string& key, const std::string& value, std::vector<std::string>& out)
{
    const std::string shown = EscapeBytes(key + "=" + value);
    if (key == "RTPRUN")
    {
        if (value != "0" && value != "1")
        {
            out.push_back("malformed PIRA command: " + shown + " (RT+ running is 0 or 1)");
            return false;
        }
        // This stays unset until the first RTPRUN, and DescribeRtPlusItems treats an unset value
        // as running.
        m_rtPlusRunning = value == "1";
        out.push_back("PIRA " + shown + ": RadioText Plus " +
                      (*m_rtPlusRunning ? "item running" : "item stopped"));
    }
    else
    {
        const std::optional<std::array<int, 6>> numbers = ParseSixNumbers(value);
        if (!numbers)
        {
            out.push_back("malformed PIRA command: " + shown +
                          " (RT+ tags are six numbers: type,start,length marker for each of two tags)");
            return false;
        }
        const std::array<int, 6>& n = *numbers;
        // Six bits each, except the second length marker's five.
        if (n[0] > 63 || n[1] > 63 || n[2] > 63 || n[3] > 63 || n[4] > 63 || n[5] > 31)
        {
            out.push_back("malformed PIRA command: " + shown +
                          " (an RT+ field is too large: 63 at most, 31 for the second length marker)");
            return false;
        }
        // Each tag is type, start and length marker. "4,0,9,1,11,5" tags an Artist at 0, 10 long,
        // and a Title at 11, 6 long.
        m_rtPlusTags = {{{n[0], n[1], n[2]}, {n[3], n[4], n[5]}}};
        out.push_back("PIRA " + shown + ": RadioText Plus tags");
    }
    DescribeRtPlusItems(out);
    return true;
}

// The items as a receiver lists them: each tagged stretch of the RT's first 64 characters.
void PiraDecoder::DescribeRtPlusItems(std::vector<std::string>& out) const
{
    if (m_rtPlusRunning && !*m_rtPlusRunning)
    {
        out.push_back("  no item running");
        return;
    }
    // Items are cut from the first 64 characters only. With no RT, every non-empty tag reaches
    // past it.
    const std::string shownRt = m_rt ? m_rt->substr(0, s_receiverRtLength) : std::string();
    bool listed = false;
    if (m_rtPlusTags)
        for (const RtPlusTag& tag : *m_rtPlusTags)
        {
            if (tag[0] == 0)
                continue;
            const std::size_t start = static_cast<std::size_t>(tag[1]);
            // The marker is one less than the length, so marker 0 means one character.
            const std::size_t length = static_cast<std::size_t>(tag[2]) + 1;
            const std::string item = start < shownRt.size() ? shownRt.substr(start, length) : std::string();
            std::string line = "  " + NameContentType(tag[0]) + ": " + QuoteRdsText(item);
            // Start 60 with marker 9 on a 64-character RT gives characters 60-63 plus this note.
            if (start + length > shownRt.size())
                line += " (the tag reaches past the RT)";
            out.push_back(line);
            listed = true;
        }
    if (!listed)
        out.push_back("  no item tagged");
}

std::string PiraDecoder::DescribeState() const
{
    // A zero m_psMode reads as not set, since accepted modes are only 1 or 2.
    return "  state: PS " + (m_ps ? QuoteRdsText(*m_ps) : std::string("(none)")) + ", " +
           (m_psMode ? DescribeMode(m_psMode) : "PS mode not set") + ", label period " +
           (m_labelPeriod ? *m_labelPeriod : std::string("not set")) + ", RT " +
           (m_rt ? QuoteRdsText(*m_rt) : std::string("(none)"));
}
