/*
 * Decodes a stream of PCS-Electronics frames with a four-state machine. FeedByte hands each byte
 * to StartFrame, FeedTag or FeedPayload, and malformed input goes through Skip, which reports it
 * and waits for the next 0x00. CompleteFrame stores finished frames in the open set: the RT, 91 PS
 * pages and 91 display times. The first frame's 0x00 opens a set, and PD90, a later RT frame or
 * Flush closes it. FinishSet then reports the byte and frame counts and what a receiver would
 * show.
 */
#include "PcsDecoder.h"

#include "ByteText.h"
#include "RdsText.h"

#include <algorithm>
#include <cstdio>

namespace
{
constexpr unsigned char s_frameStart = 0x00;
constexpr unsigned char s_tagEnd = 0x01;
constexpr unsigned char s_frameEnd = 0x02;
// Nominal PCS-Electronics line rate, handed to DescribeLineFor when a set is described.
constexpr unsigned s_pcsBaud = 14400;
// RadioText in RDS holds 64 characters; a longer text is cut by the receiver.
constexpr std::size_t s_receiverRtLength = 64;

bool IsDigit(unsigned char byte)
{
    return byte >= '0' && byte <= '9';
}

// Tags are "RT", "PSnn" or "PDnn"; '#' stands for a decimal digit.
bool MatchesTag(const std::string& tag, bool whole)
{
    for (const char* pattern : {"RT", "PS##", "PD##"})
    {
        const std::string shape = pattern;
        // A tag longer than a pattern can never match it, and with whole set only equal length
        // counts. With whole false the tag may be a prefix, so "P" and "PS0" match while bytes
        // arrive, and an empty tag matches every pattern.
        if (tag.size() > shape.size() || (whole && tag.size() != shape.size()))
            continue;
        bool matches = true;
        for (std::size_t i = 0; i < tag.size() && matches; ++i)
        {
            const auto byte = static_cast<unsigned char>(tag[i]);
            matches = shape[i] == '#' ? IsDigit(byte) : byte == static_cast<unsigned char>(shape[i]);
        }
        if (matches)
            return true;
    }
    return false;
}

// Maps the set order back to a tag name: RT is 0, PS00-PS90 are 1-91 and PD00-PD90 are 92-182.
// Index 92, for example, gives "PD00".
std::string NameOfIndex(int index)
{
    if (index == 0)
        return "RT";
    char name[16];
    if (index <= PcsDecoder::s_pageCount)
        std::snprintf(name, sizeof name, "PS%02d", index - 1);
    else
        std::snprintf(name, sizeof name, "PD%02d", index - 1 - PcsDecoder::s_pageCount);
    return name;
}

// Only the text between the two leading spaces and the three trailing CRs is quoted and checked
// against the receiver length, so "  Hi\r\r\r" shows as Hi.
std::string DescribeRt(const std::string& payload, std::vector<std::string>& notes)
{
    const std::string head = "  ";
    const std::string tail = "\r\r\r";
    if (payload.size() >= head.size() + tail.size() && payload.compare(0, head.size(), head) == 0 &&
        payload.compare(payload.size() - tail.size(), tail.size(), tail) == 0)
    {
        const std::string text = payload.substr(head.size(), payload.size() - head.size() - tail.size());
        if (text.size() > s_receiverRtLength)
            notes.push_back("  RT is " + std::to_string(text.size()) + " characters; a receiver shows the first " +
                            std::to_string(s_receiverRtLength));
        return QuoteRdsText(text);
    }
    notes.push_back("  RT payload is not two spaces, the text and three carriage returns; shown as received");
    return QuoteRdsText(payload);
}
} // namespace

void PcsDecoder::FeedByte(unsigned char byte, std::vector<std::string>& out)
{
    // Once a set is open, every byte counts toward it, including skipped garbage. The byte that
    // opens a set is counted in StartFrame instead, because m_setOpen is still false at this
    // point.
    if (m_setOpen)
        ++m_setBytes;
    // Counts bytes since the current frame's 0x00, which StartFrame counts as 1.
    ++m_frameBytes;

    switch (m_state)
    {
    case State::BetweenFrames:
        // Between frames only 0x00 is valid. Any other byte is reported once, and the Skipping
        // state then drops bytes silently until the next 0x00.
        if (byte == s_frameStart)
            StartFrame(out);
        else
            Skip("unexpected byte " + FormatByte(byte) + " outside a frame; skipping to the next 0x00", out);
        break;
    case State::Skipping:
        if (byte == s_frameStart)
            StartFrame(out);
        break;
    case State::Tag:
        FeedTag(byte, out);
        break;
    case State::Payload:
        FeedPayload(byte, out);
        break;
    }
}

void PcsDecoder::Flush(std::vector<std::string>& out)
{
    // Partial frame data is dropped, but an open set is still finished so whatever arrived is
    // described.
    if (m_state == State::Tag)
        out.push_back("truncated frame: the line went quiet inside the tag " + QuoteBytes(m_tag));
    else if (m_state == State::Payload)
        out.push_back("truncated frame: " + FrameName() + " ended after " + std::to_string(m_payload.size()) +
                      " payload bytes without 0x02");
    if (m_setOpen)
        FinishSet(out);
    m_state = State::BetweenFrames;
    m_tag.clear();
    m_payload.clear();
}

void PcsDecoder::StartFrame(std::vector<std::string>&)
{
    // Only a set's first frame opens it, and later frames join the open set.
    if (!m_setOpen)
    {
        OpenSet();
        m_setBytes = 1;
    }
    m_state = State::Tag;
    m_tag.clear();
    m_payload.clear();
    m_frameBytes = 1;
}

void PcsDecoder::FeedTag(unsigned char byte, std::vector<std::string>& out)
{
    // 0x01 ends the tag. When AcceptTag rejects the tag, it has already switched to Skipping.
    if (byte == s_tagEnd)
    {
        if (AcceptTag(out))
            m_state = State::Payload;
        return;
    }
    // A control byte, or a byte after a tag that is already complete, means 0x01 is missing, as
    // with "RTx". A 0x00 here restarts a frame at once, so that new frame is not lost to skipping.
    if (byte == s_frameStart || byte == s_frameEnd || MatchesTag(m_tag, true))
    {
        out.push_back(m_tag.empty() ? "malformed PCS-Electronics frame: no tag after 0x00"
                                    : "malformed PCS-Electronics frame: missing 0x01 after tag " + EscapeBytes(m_tag));
        if (byte == s_frameStart)
            StartFrame(out);
        else
            m_state = State::Skipping;
        return;
    }
    m_tag += static_cast<char>(byte);
    // The tag is checked as a prefix after each byte, so "PX" is dropped after two bytes and m_tag
    // never grows past four bytes.
    if (!MatchesTag(m_tag, false))
        Skip("malformed PCS-Electronics frame: unknown tag " + QuoteBytes(m_tag), out);
}

bool PcsDecoder::AcceptTag(std::vector<std::string>& out)
{
    // At 0x01 the tag may still be only a prefix such as "PS0", so the full match is required
    // here.
    if (m_tag.empty() || !MatchesTag(m_tag, true))
    {
        Skip(m_tag.empty() ? "malformed PCS-Electronics frame: empty tag"
                           : "malformed PCS-Electronics frame: unknown tag " + QuoteBytes(m_tag),
             out);
        return false;
    }
    if (m_tag == "RT")
    {
        m_kind = Kind::Rt;
        m_page = 0;
        // An RT frame always opens a set: what came before it was an unfinished send.
        if (m_setFrames > 0)
        {
            // This RT frame's bytes were already added to the old set, so they move to the new
            // one. Suppose the set stands at 500 after 0x00 R T 0x01 (4 bytes): the old set
            // reports 496 and the new one starts at 4.
            m_setBytes -= m_frameBytes;
            FinishSet(out);
            OpenSet();
            m_setBytes = m_frameBytes;
        }
        return true;
    }
    // The tag matched "PS##" or "PD##", so positions 2 and 3 are digits and "PD42" gives page 42.
    // Pages 91-99 parse but fail the range check.
    m_kind = m_tag[1] == 'S' ? Kind::Ps : Kind::Pd;
    m_page = (m_tag[2] - '0') * 10 + (m_tag[3] - '0');
    if (m_page >= s_pageCount)
    {
        Skip("malformed PCS-Electronics frame: page number out of range in tag " + m_tag, out);
        return false;
    }
    return true;
}

void PcsDecoder::FeedPayload(unsigned char byte, std::vector<std::string>& out)
{
    // An RT payload has no fixed length. It runs to 0x02 and is capped at s_maxRtPayload bytes, so
    // memory stays bounded.
    if (m_kind == Kind::Rt)
    {
        if (byte == s_frameEnd)
            CompleteFrame(out);
        else if (byte == s_frameStart)
        {
            out.push_back("malformed PCS-Electronics frame: missing 0x02 at the end of frame RT");
            StartFrame(out);
        }
        else if (m_payload.size() >= s_maxRtPayload)
            Skip("frame too long: RT payload over " + std::to_string(s_maxRtPayload) + " bytes; skipping to the next 0x00",
                 out);
        else
            m_payload += static_cast<char>(byte);
        return;
    }

    // PS and PD payloads have a fixed length; inside it any byte is data (a PD frame carries 0x00
    // when no delay was selected), except that 0x02 ends a short frame and 0x00 starts a new one
    // in a PS payload.
    const std::size_t length = m_kind == Kind::Ps ? 8 : 1;
    // A 0x02 before the full length reports the short frame and drops it without Skip, so the next
    // 0x00 is read directly. A PD payload takes 0x00 as data, so only 0x02 can cut it short.
    if (m_payload.size() < length)
    {
        if (byte == s_frameEnd)
        {
            out.push_back("malformed PCS-Electronics frame: " + FrameName() + " payload is " +
                          std::to_string(m_payload.size()) + " bytes, expected " + std::to_string(length));
            m_state = State::BetweenFrames;
        }
        else if (byte == s_frameStart && m_kind == Kind::Ps)
        {
            out.push_back("malformed PCS-Electronics frame: missing 0x02 at the end of frame " + FrameName());
            StartFrame(out);
        }
        else
            m_payload += static_cast<char>(byte);
        return;
    }
    // At full length only 0x02 completes the frame. A 0x00 starts the next frame, and any other
    // byte is excess that drops this one.
    if (byte == s_frameEnd)
        CompleteFrame(out);
    else if (byte == s_frameStart)
    {
        out.push_back("malformed PCS-Electronics frame: missing 0x02 at the end of frame " + FrameName());
        StartFrame(out);
    }
    else
        Skip("frame too long: " + FrameName() + " payload longer than " + std::to_string(length) +
                 (length == 1 ? " byte" : " bytes") + "; skipping to the next 0x00",
             out);
}

void PcsDecoder::CompleteFrame(std::vector<std::string>& out)
{
    m_state = State::BetweenFrames;
    ++m_setFrames;

    // The index follows set order: RT is 0, PSnn is 1+nn and PDnn is 92+nn, so PD05 is 97.
    const int index = m_kind == Kind::Rt ? 0 : m_kind == Kind::Ps ? 1 + m_page : 1 + s_pageCount + m_page;
    const bool seen = m_kind == Kind::Rt ? m_rt.has_value()
                      : m_kind == Kind::Ps ? m_pages[m_page].has_value()
                                           : m_displayTimes[m_page].has_value();
    // Forward jumps are missing frames, listed when the set ends; only a step back is reported here.
    if (seen)
        out.push_back("duplicate frame " + FrameName() + " in one set; the later one counts");
    else if (index < m_nextIndex)
        out.push_back("frame " + FrameName() + " out of order (after " + NameOfIndex(m_nextIndex - 1) + ")");
    // m_nextIndex only moves forward, so later frames are compared with the highest index reached
    // so far.
    m_nextIndex = std::max(m_nextIndex, index + 1);

    // A duplicate overwrites the stored value. A PD payload always holds its one byte by now.
    if (m_kind == Kind::Rt)
        m_rt = m_payload;
    else if (m_kind == Kind::Ps)
        m_pages[m_page] = m_payload;
    else
        m_displayTimes[m_page] = static_cast<unsigned char>(m_payload[0]);
    m_payload.clear();
    m_tag.clear();

    // PD90 is the last frame of a set, so it closes the set even when earlier frames are missing.
    if (m_kind == Kind::Pd && m_page == s_pageCount - 1)
        FinishSet(out);
}

// Clearing both buffers on every skip keeps BufferedBytes bounded.
void PcsDecoder::Skip(const std::string& reason, std::vector<std::string>& out)
{
    out.push_back(reason);
    m_state = State::Skipping;
    m_tag.clear();
    m_payload.clear();
}

void PcsDecoder::OpenSet()
{
    m_setOpen = true;
    // The line settings are captured when the set opens, so a SetLine during a set applies only to
    // the next one.
    m_setLine = m_line;
    m_setBytes = 0;
    m_setFrames = 0;
    m_nextIndex = 0;
    m_rt.reset();
    m_pages.fill(std::nullopt);
    m_displayTimes.fill(std::nullopt);
}

void PcsDecoder::FinishSet(std::vector<std::string>& out)
{
    out.push_back("PCS-Electronics set received (" + std::to_string(m_setBytes) + " bytes, " +
                  std::to_string(m_setFrames) + " frames)");
    DescribeSet(out);
    // The stored frames stay until OpenSet clears them for the next set.
    m_setOpen = false;
    m_state = State::BetweenFrames;
}

std::string PcsDecoder::FrameName() const
{
    return EscapeBytes(m_tag);
}

std::string PcsDecoder::MissingFrames() const
{
    // Up to six ranges are listed, and a seventh missing range turns into ", ...".
    constexpr int maxRanges = 6;
    auto present = [this](int index) {
        if (index == 0)
            return m_rt.has_value();
        if (index <= s_pageCount)
            return m_pages[index - 1].has_value();
        return m_displayTimes[index - 1 - s_pageCount].has_value();
    };
    // Ranges never cross from one kind of frame to the next, so each reads "PS17-PS90".
    auto kindOf = [](int index) { return index == 0 ? 0 : index <= s_pageCount ? 1 : 2; };

    std::string text;
    int ranges = 0;
    for (int index = 0; index < s_framesPerSet; ++index)
    {
        if (present(index))
            continue;
        int last = index;
        // Extends the run over consecutive missing frames of the same kind. With only RT received,
        // the result is "PS00-PS90, PD00-PD90".
        while (last + 1 < s_framesPerSet && !present(last + 1) && kindOf(last + 1) == kindOf(index))
            ++last;
        if (ranges == maxRanges)
            return text + ", ...";
        text += (ranges++ ? ", " : "") + NameOfIndex(index);
        if (last != index)
            text += "-" + NameOfIndex(last);
        // Jumps to the end of the run, and the loop's ++index resumes after it.
        index = last;
    }
    return text;
}

void PcsDecoder::DescribeSet(std::vector<std::string>& out) const
{
    // Counts stored frames rather than m_setFrames, so duplicates and dropped frames do not
    // inflate the figure.
    int received = m_rt.has_value() ? 1 : 0;
    for (int page = 0; page < s_pageCount; ++page)
        received += (m_pages[page].has_value() ? 1 : 0) + (m_displayTimes[page].has_value() ? 1 : 0);
    if (received < s_framesPerSet)
        out.push_back("  set incomplete: " + std::to_string(received) + " of " + std::to_string(s_framesPerSet) +
                      " frames; missing " + MissingFrames());
    // Present only when SetLine supplied settings before this set opened.
    if (m_setLine)
        out.push_back(DescribeLineFor(*m_setLine, "PCS-Electronics", s_pcsBaud));

    // DescribeRt's notes are collected apart, so they follow the RT line instead of preceding it.
    std::vector<std::string> notes;
    out.push_back("  RT: " + (m_rt ? DescribeRt(*m_rt, notes) : std::string("(no RT frame)")));
    out.insert(out.end(), notes.begin(), notes.end());

    // A receiver shows the pages whose display time is not "0", in page order.
    bool anyShown = false;
    for (int page = 0; page < s_pageCount; ++page)
    {
        // A page without a PD frame is never listed, even if it has a PS frame. The comparison is
        // with the character '0', so a PD byte of 0x00 lists the page with a non-digit time.
        if (!m_displayTimes[page] || *m_displayTimes[page] == '0')
            continue;
        const unsigned char time = *m_displayTimes[page];
        char number[16];
        std::snprintf(number, sizeof number, "%02d", page);
        out.push_back(std::string("  PS page ") + number + " " +
                      (m_pages[page] ? QuoteRdsText(*m_pages[page]) : std::string("(no PS frame)")) + " display time " +
                      (IsDigit(time) ? std::string(1, static_cast<char>(time)) : FormatByte(time) + " (not a digit)"));
        anyShown = true;
    }
    if (!anyShown)
        out.push_back("  no PS page is shown: no page has a display time other than 0");
}
