#pragma once
// The system journal's copy of the event log: every entry written to usage.log is also sent to the
// journal (SYSLOG_IDENTIFIER=wardenhouse), so that `journalctl -t wardenhouse` or a central log collector
// shows what happened at the kiosk. Without a journal nothing is sent and nothing waits.

#include "log/EventCode.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <vector>

namespace wh {

// The fixed 128-bit MESSAGE_ID of an event code, as 32 lower-case hex digits; empty for a code the log
// does not know. The README lists them.
QByteArray eventMessageId(EventCode code);

// The caller's text as the journal gets it: what a person typed as a password never goes there, even
// when a caller passed it in the clear. A failed admin log-in keeps only "False" (the prompt was
// cancelled), nothing, or "********"; a failed user log-in keeps the user name and "********" after its
// last ", ".
QString journalCallerText(EventCode code, const QString& callerText);

// The journal fields of one event, each "NAME=value" (UTF-8): MESSAGE (the event text as usage.log holds
// it), MESSAGE_ID, PRIORITY, SYSLOG_IDENTIFIER, WARDENHOUSE_EVENT (the two-digit code),
// WARDENHOUSE_TEXT (the event text), WARDENHOUSE_DETAIL (the caller's text, for the codes that take one)
// and WARDENHOUSE_TIME (the entry's timestamp in usage.log).
std::vector<QByteArray> journalFields(EventCode code, const QString& callerText, const QString& timestamp);

// Hands the fields to the journal without waiting: a sender thread of its own passes them on, so a
// journal that is missing, slow or stuck never holds up the caller. While the journal takes nothing,
// at most a few hundred events wait; later ones are dropped (one warning line says so).
void sendToJournal(std::vector<QByteArray> fields);

// Waits until every event handed over has been passed to the journal, at most `limit`. True when none
// is left. Called at the end of a run, so that its last events are not lost.
bool flushJournal(std::chrono::milliseconds limit);

} // namespace wh
