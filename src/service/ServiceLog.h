#pragma once

#include <string>

#include <wx/string.h>

// Where the service's lines go: the journal through standard error with sd-daemon priority
// prefixes ("<3>"), plain lines on a terminal or in the foreground, else syslog.
enum class LogDestination
{
    Journal,
    Plain,
    Syslog,
};

// The syslog priorities the service uses.
enum class LogPriority
{
    Error = 3,
    Warning = 4,
    Notice = 5,
    Info = 6,
};

// The journal when the service manager connected standard error to it (JOURNAL_STREAM), plain
// lines when asked to or when standard error is a terminal, syslog otherwise.
LogDestination ChooseLogDestination(bool foreground);

// The line as it is written: control characters (C0, DEL and C1, which a now-playing file or a
// configuration value can hold) become spaces, so that one line stays one line and moves no
// terminal's cursor.
std::string MakeLogLine(const wxString& message);

class ServiceLog
{
public:
    explicit ServiceLog(LogDestination destination);
    ~ServiceLog();
    ServiceLog(const ServiceLog&) = delete;
    ServiceLog& operator=(const ServiceLog&) = delete;

    void Write(LogPriority priority, const wxString& message);

private:
    LogDestination m_destination;
};
