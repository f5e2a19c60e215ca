#include "desktop/KdeConfig.h"

#include <QFile>

namespace {

constexpr qint64 kMaxBytes = 1 << 20;

} // namespace

namespace KdeConfig {

QList<QByteArray> cascade(QStandardPaths::StandardLocation location, const QString& name)
{
    QList<QByteArray> texts;
    for (const QString& folder : QStandardPaths::standardLocations(location)) {
        QFile file(folder + u'/' + name);
        if (file.open(QIODevice::ReadOnly) && file.size() <= kMaxBytes)
            texts.append(file.read(kMaxBytes));
    }
    return texts;
}

std::optional<QString> value(const QByteArray& text, const QString& group, const QString& key)
{
    std::optional<QString> found;
    bool inGroup = false;
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            inGroup = QString::fromUtf8(line) == u'[' + group + u']';
            continue;
        }
        if (!inGroup || line.startsWith('#'))
            continue;
        const qsizetype equals = line.indexOf('=');
        if (equals > 0 && QString::fromUtf8(line.first(equals)).trimmed() == key)
            found = QString::fromUtf8(line.sliced(equals + 1)).trimmed();
    }
    return found;
}

} // namespace KdeConfig
