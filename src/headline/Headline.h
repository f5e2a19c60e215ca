#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// `tallywick-headline [--json]` and `tallywick --headline [--json]`, for status bars: the newest
// post's headline number from the last snapshot, printed without network, keyring or display. A
// status bar must not flash errors, so whatever happens the answer is a line on stdout and status 0.
namespace Headline {

// A snapshot older than this is shown as stale.
constexpr qint64 staleAfterSecs = 30 * 60;
struct Output {
    QString line;    // for stdout, without its line break
    QString warning; // for stderr; empty when all is well
};

// What to print for the snapshot file's bytes (none: there is no snapshot yet). In JSON, waybar's
// form: text, tooltip with the user name and the time of the update, class "stale" when old; text
// and tooltip are Pango markup there, so the user name cannot bring markup of its own.
Output describe(const std::optional<QByteArray>& snapshot, const QDateTime& now, bool json);

// Reads the snapshot, prints, returns the exit status. Only a regular file is read: a pipe or a
// device there would keep the status bar waiting.
int run(bool json);

} // namespace Headline
