#pragma once

#include <QDateTime>
#include <QString>

#include <cstdio>
#include <optional>

// `tallywick --export`: the history file as CSV or JSON on standard output, read-only, so a
// running instance goes on writing meanwhile.
namespace HistoryExport {

// The status the process ends with: 0 written (an absent file gives just the header, or []),
// 1 when the file cannot be read.
int run(const QString& format, const std::optional<QDateTime>& since, std::FILE* out = stdout);

} // namespace HistoryExport
