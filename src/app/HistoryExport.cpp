#include "app/HistoryExport.h"

#include "history/History.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace HistoryExport {

namespace {

const QStringList kColumns{
    QStringLiteral("type"),     QStringLiteral("account"),   QStringLiteral("post_id"),
    QStringLiteral("kind"),     QStringLiteral("trial"),     QStringLiteral("published"),
    QStringLiteral("time"),     QStringLiteral("views"),     QStringLiteral("likes"),
    QStringLiteral("comments"), QStringLiteral("reach"),     QStringLiteral("saves"),
    QStringLiteral("shares"),   QStringLiteral("skip_rate"), QStringLiteral("followers")};

QString isoTime(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODate);
}

// Text from the server goes into a spreadsheet: quoted where CSV needs it, and never read as a
// formula there.
QString csvText(QString text)
{
    if (!text.isEmpty() && QStringLiteral("=+-@\t\r").contains(text.front()))
        text.prepend(u'\'');
    if (text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r'))
        text = u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return text;
}

// A row as column name to value; absent numbers are left out.
using Row = QList<std::pair<QString, QJsonValue>>;

template <typename T> void put(Row& row, const char* name, const std::optional<T>& value)
{
    if (value)
        row.append({QString::fromLatin1(name), QJsonValue(double(*value))});
}

class Writer {
public:
    Writer(bool json, std::FILE* out)
        : m_json(json)
        , m_out(out)
    {
        write(m_json ? QByteArray("[") : kColumns.join(u',').toUtf8() + '\n');
    }

    void row(const Row& values)
    {
        if (m_json) {
            QJsonObject object;
            for (const auto& [name, value] : values)
                object.insert(name, value);
            write((m_rows ? ",\n" : "\n") + QJsonDocument(object).toJson(QJsonDocument::Compact));
        } else {
            QStringList cells(kColumns.size());
            for (const auto& [name, value] : values) {
                const qsizetype column = kColumns.indexOf(name);
                cells[column] = value.isString()       ? csvText(value.toString())
                                : value.isBool()       ? QString::number(int(value.toBool()))
                                : name == u"skip_rate" ? QString::number(value.toDouble(), 'g', 15)
                                                       : QString::number(qint64(value.toDouble()));
            }
            write(cells.join(u',').toUtf8() + '\n');
        }
        ++m_rows;
    }

    int finish()
    {
        if (m_json)
            write(m_rows ? "\n]\n" : "]\n");
        return std::fflush(m_out) == 0 && !m_failed ? 0 : 1;
    }

private:
    void write(const QByteArray& bytes)
    {
        if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), m_out) != size_t(bytes.size()))
            m_failed = true;
    }

    bool m_json;
    std::FILE* m_out;
    qint64 m_rows = 0;
    bool m_failed = false;
};

} // namespace

int run(const QString& format, const std::optional<QDateTime>& since, std::FILE* out)
{
    const QString path = History::defaultPath();
    QString problem;
    const std::unique_ptr<History> history = History::open(path, History::Access::read, &problem);
    Writer writer(format == u"json", out);
    if (!history) {
        if (QFile::exists(path)) {
            std::fprintf(stderr, "tallywick: cannot read the history: %s\n", qPrintable(problem));
            return 1;
        }
        return writer.finish();
    }
    const qint64 from = since ? since->toSecsSinceEpoch() : History::everything;
    const History::Contents contents = history->contents(from);
    const QString& account = contents.account;
    // Doubles hold counts exactly up to 2^53, far past any post's.
    for (const PostHistory& post : contents.posts) {
        for (const HistorySample& sample : post.samples) {
            Row row{{QStringLiteral("type"), QStringLiteral("post")},
                    {QStringLiteral("account"), account},
                    {QStringLiteral("post_id"), post.id},
                    {QStringLiteral("kind"), post.kind},
                    {QStringLiteral("trial"), post.isTrial},
                    {QStringLiteral("published"), isoTime(post.published)},
                    {QStringLiteral("time"), isoTime(sample.time)}};
            put(row, "views", sample.views);
            put(row, "likes", sample.likes);
            put(row, "comments", sample.comments);
            put(row, "reach", sample.reach);
            put(row, "saves", sample.saves);
            put(row, "shares", sample.shares);
            put(row, "skip_rate", sample.skipRate);
            writer.row(row);
        }
    }
    for (const FollowerSample& sample : contents.followers) {
        writer.row({{QStringLiteral("type"), QStringLiteral("followers")},
                    {QStringLiteral("account"), account},
                    {QStringLiteral("time"), isoTime(sample.time)},
                    {QStringLiteral("followers"), double(sample.count)}});
    }
    return writer.finish();
}

} // namespace HistoryExport
