#pragma once
// The maintenance password: a password of the day that opens the System
// Administrator level for the support staff of one installation. It is made
// from a secret of 16 random bytes that each GLOBAL$$.QDZ receives once and
// keeps in a table of its own, so that neither the program nor its source
// gives it away. The secret itself is never shown.
#include "platform/os/Clock.h"

#include <QByteArray>
#include <QString>

namespace maintenance {

// The first ten characters of the base32 form of HMAC-SHA-256(secret, the
// local date as YYYY-MM-DD): capital letters and the digits 2 to 7.
QString DayPassword(const QByteArray& secret, const platform::LocalTime& date);

// The secret of the GLOBAL$$.QDZ at `path`; empty when it has none or the
// file cannot be read.
QByteArray ReadSecret(const QString& path);

// Gives the GLOBAL$$.QDZ at `path` a new random secret unless it has one,
// and leaves the file readable and writable by its owner alone (a copy of it
// is as good as the secret). False when the file cannot be read or written.
bool EnsureSecret(const QString& path);

// Takes every right to the file at `path` from group and others: the file
// holds the secret, whoever else may read the folder.
void KeepToOwner(const QString& path);

// Whether `entry`, compared upper-cased, is the maintenance password of
// `date` for the GLOBAL$$.QDZ at `path`. A file without a secret has none.
bool IsDayPassword(const QString& entry, const QString& path, const platform::LocalTime& date);

} // namespace maintenance
