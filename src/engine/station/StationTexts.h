#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include "encoder/SendOutcome.h"

// Every sentence the station says about its link, in one place: the boxes, the status texts and
// the log lines of both front ends are made here, so that one cause reads the same everywhere.
// Box and status texts come back translated (the catalogs of the run's language); log lines
// stay untranslated, as the system log keeps them.

// The box after a send that failed; empty for an outcome that is not a failure.
wxString DescribeSendFailureForBox(SendOutcome outcome);

// Why a send failed, untranslated; empty for an outcome that is not a failure.
const char* DescribeSendFailureReason(SendOutcome outcome);

// The status text after a song send: "Last Update at" its time, or "Send failed at" it.
wxString DescribeSongSend(SendOutcome outcome, const wxDateTime& when);

// Unattended, the status text of a failed song send says why as well.
wxString DescribeUnattendedFailure(SendOutcome outcome, const wxDateTime& when);

// The log line of a failed song send that will be retried.
wxString DescribeRetryForLog(SendOutcome outcome, const wxString& title);

// The log line of a failed send of the texts alone (no title yet) that will be retried.
wxString DescribeTextsRetryForLog(SendOutcome outcome);

// A service's log lines: what went out, and the first send after a failure.
wxString DescribeSentForLog(const wxString& ps, const wxString& rt);
wxString DescribeRecoveryForLog(const wxString& ps, const wxString& rt);

// Connect and Test connection.
wxString DescribePortNotOpened();
wxString DescribePortWorks();
wxString DescribeConnected();
wxString DescribeDisconnected();
