#include "app/LaunchMode.h"

LaunchMode LaunchMode::fromArguments(const QStringList& arguments)
{
    LaunchMode mode;

    // Only the first "--snapshot" counts, and only with something after it.
    const qsizetype snapshot = arguments.indexOf(QStringLiteral("--snapshot"));
    if (snapshot >= 0 && snapshot + 1 < arguments.size()) {
        mode.kind = Kind::snapshot;
        mode.snapshotIndex = snapshot;
        mode.snapshotPath = arguments.at(snapshot + 1);
        mode.trials = arguments.contains(QStringLiteral("trials"));
        mode.collapsed = arguments.contains(QStringLiteral("collapsed"));
        return mode;
    }

    if (arguments.indexOf(QStringLiteral("--with-token"), 1) >= 0) {
        mode.kind = Kind::withToken;
        return mode;
    }

    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (!arguments.at(i).startsWith(QStringLiteral("tallywick:"), Qt::CaseInsensitive))
            continue;
        const QUrl url(arguments.at(i));
        if (url.isValid()) {
            mode.callbackUrl = url;
            break;
        }
    }
    return mode;
}
