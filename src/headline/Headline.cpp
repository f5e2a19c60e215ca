#include "headline/Headline.h"

#include "base/Clock.h"
#include "base/Paths.h"
#include "headline/SnapshotFile.h"
#include "text/LocaleText.h"
#include "text/Numbers.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace Headline {

namespace {

QString markupEscaped(QString text)
{
    return text.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"));
}

} // namespace

Output describe(const std::optional<QByteArray>& snapshot, const QDateTime& now, bool json)
{
    if (!snapshot)
        return {};
    const std::optional<SnapshotHeadline> read =
        snapshot->size() > maxSnapshotBytes ? std::nullopt : readSnapshotHeadline(*snapshot);
    if (!read) {
        return {QString(), QStringLiteral("tallywick: %1 is not a snapshot Tallywick can read; the next "
                                          "refresh writes it again")
                               .arg(Paths::forUser(snapshotPath()))};
    }

    // Scripts read the number: its form is the same in every locale.
    const QString text = read->headline ? plainCompact(*read->headline) : QString();
    if (!json)
        return {text, QString()};

    QString tooltip = QStringLiteral("updated ") + LocaleText::relative(read->updated, now);
    if (!read->username.isEmpty())
        tooltip = u'@' + read->username + QStringLiteral(" \u00b7 ") + tooltip;
    QJsonObject object{{QStringLiteral("text"), markupEscaped(text)},
                       {QStringLiteral("tooltip"), markupEscaped(tooltip)}};
    if (read->updated.secsTo(now) > staleAfterSecs)
        object.insert(QStringLiteral("class"), QStringLiteral("stale"));
    return {QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)), QString()};
}

int run(bool json)
{
    const SnapshotFile file = readSnapshotFile(snapshotPath());
    Output output = describe(file.bytes, Clock::now(), json);
    if (!file.problem.isEmpty())
        output.warning = file.problem;
    // Bars read UTF-8 whatever the locale says.
    const auto print = [](const QString& text, std::FILE* stream) {
        const QByteArray bytes = (text + u'\n').toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    };
    print(output.line, stdout);
    if (!output.warning.isEmpty())
        print(output.warning, stderr);
    return 0;
}

} // namespace Headline
