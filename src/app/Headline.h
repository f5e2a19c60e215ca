#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// `tallywick --headline [--json]`, for status bars: the newest post's headline number from the
// last snapshot, printed without network, keyring or display. A status bar must not flash errors,
// so whatever happens the answer is a line on stdout and status 0.
namespace Headline {

// A snapshot older than this is shown as stale.
constexpr qint64 staleAfterSecs = 30 * 60;
// Larger than any snapshot the app writes.
constexpr qint64 maxSnapshotBytes = 4 << 20;

struct Output {
    QString line;    // for stdout, without its line break
    QString warning; // for stderr; empty when all is well
};

// What to print for the snapshot file's bytes (none: there is no snapshot yet). In JSON, waybar's
// form: text, tooltip with the user name and the time of the update, class "stale" when old.
Output describe(const std::optional<QByteArray>& snapshot, const QDateTime& now, bool json);

// Reads the snapshot, prints, returns the exit status.
int run(bool json);

} // namespace Headline
