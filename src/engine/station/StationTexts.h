#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include <vector>

#include "engine/encoder/SendOutcome.h"
#include "engine/encoder/SendReport.h"
#include "engine/platform/PortProblem.h"

// Every sentence the station says about its link, in one place: the boxes, the status texts and
// the log lines of both front ends are made here, so that one cause reads the same everywhere.
// Box and status texts come back translated (the catalogs of the run's language); log lines
// stay untranslated, as the system log keeps them.

// The box after a send that failed; empty for an outcome that is not a failure. When the port
// said why, a second line names the device and the reason.
wxString DescribeSendFailureForBox(SendOutcome outcome, const PortProblem& problem = {});

// Why the port would not do, in full: the device, the reason and, where there is one, the
// remedy (for a permission, the dialout group). Empty when there is no problem.
wxString DescribePortProblem(const PortProblem& problem);

// The same in a few words, for the status bar ("port busy").
wxString DescribePortProblemBriefly(const PortProblem& problem);

// Why a send failed, untranslated; empty for an outcome that is not a failure.
const char* DescribeSendFailureReason(SendOutcome outcome);

// The status text after a song send: "Last Update at" its time, or "Send failed at" it.
wxString DescribeSongSend(SendOutcome outcome, const wxDateTime& when);

// The status text after a send the operator asked for: "Sent at" its time, or "Send failed at"
// it; empty when nothing went out and nothing failed (no protocol, or the program stops).
wxString DescribeOperatorSend(SendOutcome outcome, const wxDateTime& when);

// Unattended, the status text of a failed song send says why as well, briefly: the status field
// is as wide as the window. DescribeFailureInFull gives the whole reason, for its tooltip.
wxString DescribeUnattendedFailure(SendOutcome outcome, const wxDateTime& when,
                                   const PortProblem& problem = {});
wxString DescribeFailureInFull(SendOutcome outcome, const PortProblem& problem = {});

// The log line of a failed song send that will be retried (untranslated).
wxString DescribeRetryForLog(SendOutcome outcome, const wxString& title,
                             const PortProblem& problem = {});

// The log line of a failed send of the texts alone (no title yet) that will be retried.
wxString DescribeTextsRetryForLog(SendOutcome outcome, const PortProblem& problem = {});

// A service's log lines: what went out, and the first send after a failure.
wxString DescribeSentForLog(const wxString& ps, const wxString& rt);
wxString DescribeRecoveryForLog(const wxString& ps, const wxString& rt);

// The status bar's tooltip while a scheduled message is on air.
wxString DescribeMessageOnAir(int number, const wxString& text);

// Connect and Test connection.
wxString DescribePortNotOpened(const PortProblem& problem = {});
wxString DescribePortWorks();
wxString DescribeConnected();
wxString DescribeDisconnected();

// Several encoders (a port list). With one encoder each of these says what its single-encoder
// counterpart above says; with several it names every encoder that failed, and why.

// The box after a send; empty when nothing failed (or the program was told to stop).
wxString DescribeSendFailureForBox(const SendReport& report);
// The status text after a song send that failed at some of the encoders, attended or not:
// "Send failed at" its time and how many encoders missed it.
wxString DescribeEncodersFailed(const SendReport& report, const wxDateTime& when);
// Each encoder that failed and why, one a line, for the status bar's tooltip.
wxString DescribeEncoderFailuresInFull(const SendReport& report);
// The log line of a failed send that will be retried at the encoders that missed it; no title:
// the texts alone (untranslated).
wxString DescribeEncodersRetryForLog(const SendReport& report, const wxString* title);

// Connect refused: the ports that would not do, each with its reason.
wxString DescribePortsNotOpened(const std::vector<EncoderPortCheck>& checks);
// Test connection: every listed port, whether it would do or why not.
wxString DescribeConnectionTest(const std::vector<EncoderPortCheck>& checks);
