#include "service/ServiceLog.h"

#include <cstdio>
#include <cstdlib>

#include <syslog.h>
#include <unistd.h>

#include "engine/feed/TextDecoding.h"

LogDestination ChooseLogDestination(bool foreground)
{
    const char* journal = std::getenv("JOURNAL_STREAM");
    if (journal && *journal)
        return LogDestination::Journal;
    if (foreground || isatty(STDERR_FILENO))
        return LogDestination::Plain;
    return LogDestination::Syslog;
}

std::string MakeLogLine(const wxString& message)
{
    wxString line = message;
    BlankControlCharacters(line);
    return line.utf8_string();
}

ServiceLog::ServiceLog(LogDestination destination) : m_destination(destination)
{
    if (m_destination == LogDestination::Syslog)
        openlog("telviod", LOG_PID, LOG_DAEMON);
}

ServiceLog::~ServiceLog()
{
    if (m_destination == LogDestination::Syslog)
        closelog();
}

void ServiceLog::Write(LogPriority priority, const wxString& message)
{
    const std::string line = MakeLogLine(message);
    switch (m_destination)
    {
    case LogDestination::Journal:
        std::fprintf(stderr, "<%d>%s\n", static_cast<int>(priority), line.c_str());
        break;
    case LogDestination::Plain:
        std::fprintf(stderr, "telviod: %s\n", line.c_str());
        break;
    case LogDestination::Syslog:
        syslog(static_cast<int>(priority), "%s", line.c_str());
        break;
    }
    std::fflush(stderr);
}
