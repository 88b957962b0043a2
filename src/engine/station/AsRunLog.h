#pragma once

#include <optional>
#include <string>

#include <sys/types.h>

#include <wx/datetime.h>
#include <wx/string.h>

#include "engine/encoder/RtPlusTags.h"
#include "engine/encoder/SendReport.h"

// The record of what went on air, for royalty reports and for checking a day's programme: one
// tab-separated line per text an encoder took, under a header line. Each line is one append
// (O_APPEND, one write), so a reader never sees half a line. A log rotated away (logrotate's
// create: the path names another file) or truncated in place (copytruncate) is followed: the
// path is opened again, and a file found empty gets the header first. A record that cannot be
// written never stops a send: the failure is said once, and again only after a write worked.
class AsRunLog
{
public:
    AsRunLog() = default;
    ~AsRunLog();
    AsRunLog(const AsRunLog&) = delete;
    AsRunLog& operator=(const AsRunLog&) = delete;

    // The record's file; empty: none. A new path is opened at the next line.
    void SetPath(const wxString& path);
    const wxString& GetPath() const { return m_path; }

    // One line for each encoder the report says took the send, at when (local time). Returns a
    // line for the system log when the record could not be written and that was not said yet;
    // empty otherwise.
    wxString Record(const wxDateTime& when, const SendReport& report, const wxString& ps,
                    const wxString& rt, const std::optional<RtPlusTags>& rtTags);

private:
    bool Append(const std::string& lines, int& error);
    bool OpenIfMoved(int& error);
    void Close();

    wxString m_path;
    int m_fd = -1;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    bool m_failing = false;
};

// The header line of the record, with its line end.
extern const char* const kAsRunHeader;

// The moment as ISO 8601 local time with its offset: "2026-03-29T03:00:05+02:00".
std::string FormatAsRunTime(const wxDateTime& when);

// The RT+ items as the RT shows them: "ITEM.ARTIST=Queen;ITEM.TITLE=Bohemian Rhapsody"; empty
// for none.
wxString DescribeRtPlusItems(const wxString& rt, const std::optional<RtPlusTags>& rtTags);
