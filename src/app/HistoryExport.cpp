#include "app/HistoryExport.h"

#include "history/History.h"

#include <QFile>
#include <QLocale>
#include <QStringList>

#include <cmath>
#include <variant>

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

// A cell as the file holds it: counts stay integers from the file to the output, so that no count
// passes through a double on the way.
using Value = std::variant<QString, qint64, double, bool>;
using Row = QList<std::pair<QLatin1String, Value>>;

template <typename T> void put(Row& row, const char* name, const std::optional<T>& value)
{
    if (value)
        row.append({QLatin1String(name), Value(*value)});
}

QByteArray jsonText(const QString& text)
{
    QByteArray out;
    out.reserve(text.size() + 2);
    out += '"';
    for (const char byte : text.toUtf8()) {
        const auto code = static_cast<unsigned char>(byte);
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += byte;
        } else if (code < 0x20) {
            out += QByteArray("\\u00") + QByteArray::number(code, 16).rightJustified(2, '0');
        } else {
            out += byte;
        }
    }
    out += '"';
    return out;
}

QByteArray jsonValue(const Value& value)
{
    if (const auto* text = std::get_if<QString>(&value))
        return jsonText(*text);
    if (const auto* integer = std::get_if<qint64>(&value))
        return QByteArray::number(*integer);
    if (const auto* flag = std::get_if<bool>(&value))
        return *flag ? "true" : "false";
    // JSON has no NaN or infinity; a file could hold either.
    const double real = std::get<double>(value);
    return std::isfinite(real) ? QByteArray::number(real, 'g', QLocale::FloatingPointShortest) : "null";
}

QString csvValue(const Value& value)
{
    if (const auto* text = std::get_if<QString>(&value))
        return csvText(*text);
    if (const auto* integer = std::get_if<qint64>(&value))
        return QString::number(*integer);
    if (const auto* flag = std::get_if<bool>(&value))
        return QString::number(int(*flag));
    return QString::number(std::get<double>(value), 'g', 15);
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
            QByteArray object = m_rows ? ",\n{" : "\n{";
            for (qsizetype i = 0; i < values.size(); ++i) {
                if (i > 0)
                    object += ',';
                object += '"' + QByteArray(values[i].first.data(), values[i].first.size()) + "\":";
                object += jsonValue(values[i].second);
            }
            write(object + '}');
        } else {
            QStringList cells(kColumns.size());
            for (const auto& [name, value] : values)
                cells[kColumns.indexOf(name)] = csvValue(value);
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
    const auto cannotRead = [&problem] {
        std::fprintf(stderr, "tallywick: cannot read the history: %s\n", qPrintable(problem));
        return 1;
    };
    if (!history && QFile::exists(path))
        return cannotRead();
    Writer writer(format == u"json", out);
    if (!history)
        return writer.finish();
    QString account;
    const History::Visitor visitor{
        .account = [&account](const QString& name) { account = name; },
        .sample =
            [&](const PostHistory& post, const HistorySample& sample) {
                Row row{{QLatin1String("type"), QStringLiteral("post")},
                        {QLatin1String("account"), account},
                        {QLatin1String("post_id"), post.id},
                        {QLatin1String("kind"), post.kind},
                        {QLatin1String("trial"), post.isTrial},
                        {QLatin1String("published"), isoTime(post.published)},
                        {QLatin1String("time"), isoTime(sample.time)}};
                put(row, "views", sample.views);
                put(row, "likes", sample.likes);
                put(row, "comments", sample.comments);
                put(row, "reach", sample.reach);
                put(row, "saves", sample.saves);
                put(row, "shares", sample.shares);
                put(row, "skip_rate", sample.skipRate);
                writer.row(row);
            },
        .follower =
            [&](const FollowerSample& count) {
                writer.row({{QLatin1String("type"), QStringLiteral("followers")},
                            {QLatin1String("account"), account},
                            {QLatin1String("time"), isoTime(count.time)},
                            {QLatin1String("followers"), count.count}});
            },
    };
    if (!history->visit(since ? since->toSecsSinceEpoch() : History::everything, visitor, &problem)) {
        writer.finish();
        return cannotRead();
    }
    return writer.finish();
}

} // namespace HistoryExport
