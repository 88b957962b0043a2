#include "engine/platform/SystemLog.h"

#include <syslog.h>

void LogSystemError(const wxString& message)
{
    static const bool s_opened = []
    {
        openlog("telvio", LOG_PID | LOG_PERROR, LOG_USER);
        return true;
    }();
    (void)s_opened;
    syslog(LOG_ERR, "%s", message.utf8_string().c_str());
}
