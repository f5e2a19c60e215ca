/*
 * Turns good answers into broken ones for a seeded share of requests. inject() draws once against
 * the rate, picks a kind from the list for pictures or for API answers, counts it and passes it to
 * make(), which starts from a copy of the body and changes what that kind needs. wrongTypes()
 * rebuilds the JSON and draws from the same generator as inject(), so the faults that follow
 * depend on the earlier bodies as well as on the seed and the number of requests. The client
 * timeout has to be set before inject() for "timeout" answers to use it.
 */
#include "Faults.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

namespace {

// Added by thousands() on top of the list's own items: a list of 40 ends up with 3040.
constexpr int kFillerItems = 3000;

QByteArray compact(const QJsonDocument& document)
{
    return document.toJson(QJsonDocument::Compact);
}

// The error envelope of the "oauth400" and "rate429" answers. QJsonObject keeps its keys sorted,
// so the text has code, message, type in that order, whatever the order here.
QByteArray graphError(const QString& message, const QString& type, int code)
{
    return compact(
        QJsonDocument(QJsonObject{{QStringLiteral("error"), QJsonObject{{QStringLiteral("message"), message},
                                                                        {QStringLiteral("type"), type},
                                                                        {QStringLiteral("code"), code}}}}));
}

// The buffer writes straight into `bytes` and must be open before save() encodes into it. If no
// JPEG writer is available, the result is empty, and the search in enormousJpeg() then finds
// nothing to change.
QByteArray smallJpeg(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG", 80);
    return bytes;
}

// A real JPEG whose frame header claims 65000 x 65000 pixels.
QByteArray enormousJpeg()
{
    QByteArray bytes = smallJpeg(16, 16);
    // The bound keeps i + 8, the farthest byte written below, inside the array, and an empty array
    // ends the loop at once.
    for (qsizetype i = 0; i + 8 < bytes.size(); ++i) {
        // The casts matter where char is signed: 0xFF would otherwise read as -1 and never match.
        const auto marker = uchar(bytes.at(i + 1));
        // FF C0 starts a baseline frame header and FF C2 a progressive one. After the marker come
        // two length bytes and one precision byte, then the height at i + 5 and the width at i +
        // 7, high byte first: 0xFDE8 is 253 * 256 + 232 = 65000.
        if (uchar(bytes.at(i)) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
            bytes[i + 5] = char(0xFD);
            bytes[i + 6] = char(0xE8);
            bytes[i + 7] = char(0xFD);
            bytes[i + 8] = char(0xE8);
            break;
        }
    }
    return bytes;
}

} // namespace

// inject() picks by index, so adding, removing or moving an entry changes which faults a given
// seed produces. Each name must match a branch in make(); one that doesn't would be counted as a
// fault yet leave the answer as it was.
const QStringList& Faults::graphKinds()
{
    static const QStringList kinds{
        QStringLiteral("status500"),     QStringLiteral("oauth400"),       QStringLiteral("rate429"),
        QStringLiteral("closedMidBody"), QStringLiteral("truncatedJson"),  QStringLiteral("malformedJson"),
        QStringLiteral("emptyObject"),   QStringLiteral("array"),          QStringLiteral("html"),
        QStringLiteral("wrongTypes"),    QStringLiteral("thousandsItems"), QStringLiteral("endless"),
        QStringLiteral("timeout"),       QStringLiteral("trickle"),        QStringLiteral("redirectFile"),
        QStringLiteral("redirectHost"),
    };
    return kinds;
}

// Shares the seven kinds that don't depend on JSON with graphKinds() and adds five that concern
// picture data. The order matters here too.
const QStringList& Faults::imageKinds()
{
    static const QStringList kinds{
        QStringLiteral("status500"),     QStringLiteral("closedMidBody"), QStringLiteral("endless"),
        QStringLiteral("timeout"),       QStringLiteral("trickle"),       QStringLiteral("redirectFile"),
        QStringLiteral("redirectHost"),  QStringLiteral("imageCorrupt"),  QStringLiteral("imageTruncated"),
        QStringLiteral("imageEnormous"), QStringLiteral("imageSvg"),      QStringLiteral("imageNotImage"),
    };
    return kinds;
}

Faults::Faults(quint32 seed, double rate)
    : m_random(seed)
    , m_rate(rate)
{
}

std::optional<Faults::Fault> Faults::inject(bool image, const QByteArray& body, const QString& token)
{
    // generateDouble() lies in [0, 1), so a rate of 0 never faults and a rate of 1 always does;
    // 0.25 faults about one answer in four. The draw is used up even when the answer stays whole.
    if (m_random.generateDouble() >= m_rate)
        return std::nullopt;
    const QStringList& kinds = image ? imageKinds() : graphKinds();
    // bounded(n) gives 0 to n - 1, so the index fits as long as the list isn't empty. This second
    // draw happens for faulted answers alone.
    const QString kind = kinds.at(qsizetype(m_random.bounded(quint32(kinds.size()))));
    ++m_counts[kind];
    return make(kind, body, token);
}

// A fault starts as status 200, JSON type and the unchanged body, and a branch overrides only what
// differs. A kind without a branch comes back with those defaults.
Faults::Fault Faults::make(const QString& kind, const QByteArray& body, const QString& token)
{
    Fault fault;
    fault.kind = kind;
    fault.body = body;
    if (kind == QLatin1String("status500")) {
        fault.status = 500;
        fault.body = "<html><body>Internal Server Error</body></html>";
        fault.contentType = "text/html";
    } else if (kind == QLatin1String("oauth400")) {
        fault.status = 400;
        // Echoes the token, as some real answers do: it must not reach the user or the log.
        fault.body = graphError(QStringLiteral("Error validating access token: the session for %1 has "
                                               "been invalidated")
                                    .arg(token),
                                QStringLiteral("OAuthException"), 190);
    } else if (kind == QLatin1String("rate429")) {
        fault.status = 429;
        fault.body = graphError(QStringLiteral("(#4) Application request limit reached"),
                                QStringLiteral("OAuthException"), 4);
    } else if (kind == QLatin1String("closedMidBody")) {
        // The body stays whole and just the cut point is set, unlike the next branch, which
        // shortens the body itself. A body of 1001 bytes is cut after 500; an empty one gives 0,
        // which is distinct from the default of -1.
        fault.cutAfter = body.size() / 2;
    } else if (kind == QLatin1String("truncatedJson") || kind == QLatin1String("imageTruncated")) {
        fault.body = body.left(body.size() / 2);
    } else if (kind == QLatin1String("malformedJson")) {
        // Every original byte is kept, with the junk inserted a third of the way in: after byte 3
        // of 9. The hex escape ends at the comma, which is no hex digit.
        fault.body = body.left(body.size() / 3) + "\"}\x01,]]" + body.mid(body.size() / 3);
    } else if (kind == QLatin1String("emptyObject")) {
        fault.body = "{}";
    } else if (kind == QLatin1String("array")) {
        // The real answer becomes the first element: {"a":1} turns into [{"a":1},1,null], valid
        // JSON with the wrong top level.
        fault.body = "[" + body + ",1,null]";
    } else if (kind == QLatin1String("html")) {
        fault.body = "<!DOCTYPE html><html><head><title>Sorry, something went wrong.</title></head></html>";
        fault.contentType = "text/html";
    } else if (kind == QLatin1String("wrongTypes")) {
        fault.body = wrongTypes(body);
    } else if (kind == QLatin1String("thousandsItems")) {
        fault.body = thousands(body);
    } else if (kind == QLatin1String("endless")) {
        fault.endless = true;
    } else if (kind == QLatin1String("timeout")) {
        // With the default timeout of 60000 the answer starts after 60500 ms, half a second too
        // late for the client.
        fault.delay = m_clientTimeout + 500;
    } else if (kind == QLatin1String("trickle")) {
        fault.trickle = true;
    } else if (kind == QLatin1String("redirectFile")) {
        fault.status = 302;
        fault.location = "file:///etc/passwd";
        fault.body.clear();
    } else if (kind == QLatin1String("redirectHost")) {
        // Another origin that is still this machine: the discard port, where nothing listens.
        fault.status = 302;
        fault.location = "http://127.0.0.1:9/instagram/v24.0/me";
        fault.body.clear();
    } else if (kind == QLatin1String("imageCorrupt")) {
        // Skips the first quarter and the last two bytes, so the start of the file and its end
        // marker survive and damage falls in between. In 100 bytes it hits 25, 32 and so on to 95.
        // XOR with a nonzero value changes every byte it touches.
        for (qsizetype i = body.size() / 4; i < body.size() - 2; i += 7)
            fault.body[i] = char(fault.body.at(i) ^ 0x5A);
        fault.contentType = "image/jpeg";
    } else if (kind == QLatin1String("imageEnormous")) {
        // The original picture is dropped. The file is tiny, but decoding the claimed size at four
        // bytes a pixel would take about 16.9 GB.
        fault.body = enormousJpeg();
        fault.contentType = "image/jpeg";
    } else if (kind == QLatin1String("imageSvg")) {
        fault.body = "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100000\" "
                     "height=\"100000\"><rect width=\"100%\" height=\"100%\" fill=\"red\"/></svg>";
        fault.contentType = "image/svg+xml";
    } else if (kind == QLatin1String("imageNotImage")) {
        // HTML labelled as a JPEG: the header gives no hint, so the client can notice only from
        // the bytes.
        fault.body = "<html><body>This content isn't available right now</body></html>";
        fault.contentType = "image/jpeg";
    }
    return fault;
}

// Members of the wrong JSON type, or missing, all through the answer: text for a number, null, an
// array, numbers too large for any integer, a negative number. Ids stay, so every item keeps its
// identity and the client's reading of the rest can be checked.
QByteArray Faults::wrongTypes(const QByteArray& body)
{
    // A std::function because the lambda calls itself by name, which an auto variable can't do in
    // its own initializer.
    const std::function<QJsonValue(const QJsonValue&)> spoil = [&](const QJsonValue& value) -> QJsonValue {
        if (value.isArray()) {
            QJsonArray array = value.toArray();
            for (qsizetype i = 0; i < array.size(); ++i)
                array[i] = spoil(array.at(i));
            return array;
        }
        // Plain values directly inside an array end here unchanged; only members of objects are
        // spoiled.
        if (!value.isObject())
            return value;
        QJsonObject object = value.toObject();
        // keys() returns a separate list, so inserting and removing in the loop can't upset the
        // iteration. Its sorted order also keeps the draws repeatable.
        for (const QString& key : object.keys()) {
            const QJsonValue member = object.value(key);
            // A plain member is spoiled one time in three. The short circuit means ids and nested
            // values use up no draw, and an "id" is skipped even if it holds an object.
            if (key == QLatin1String("id") ||
                (!member.isArray() && !member.isObject() && m_random.bounded(3) != 0)) {
                continue;
            }
            if (member.isArray() || member.isObject()) {
                object.insert(key, spoil(member));
                continue;
            }
            switch (m_random.bounded(7)) {
            case 0:
                // A number becomes its text, 12 to "12"; text, booleans and null become a number.
                object.insert(key, member.isDouble() ? QJsonValue(QString::number(member.toDouble()))
                                                     : QJsonValue(12345));
                break;
            case 1:
                object.insert(key, QJsonValue::Null);
                break;
            case 2:
                object.insert(key, QJsonArray{member});
                break;
            case 3:
                object.insert(key, 1e300);
                break;
            case 4:
                // Between the signed 64-bit limit, about 9.22e18, and the unsigned one, about
                // 1.84e19, so it overflows a signed integer but not an unsigned one.
                object.insert(key, 1.8e19);
                break;
            case 5:
                object.insert(key, negativeNumber);
                break;
            default:
                object.remove(key);
                break;
            }
        }
        return object;
    };
    // Text that doesn't parse gives a document that is neither object nor array, and the body is
    // returned as it came.
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (document.isObject())
        return compact(QJsonDocument(spoil(document.object()).toObject()));
    if (document.isArray())
        return compact(QJsonDocument(spoil(document.array()).toArray()));
    return body;
}

// The answer's "data" list with thousands of items after its own, each a copy of its last one
// under another id and name.
QByteArray Faults::thousands(const QByteArray& body) const
{
    QJsonObject object = QJsonDocument::fromJson(body).object();
    QJsonArray data = object.value(QLatin1String("data")).toArray();
    // With an empty list, or a last item that isn't an object, the model is empty and the fillers
    // carry nothing but an id. A body that isn't a JSON object likewise yields an answer with just
    // "data".
    const QJsonObject model = data.isEmpty() ? QJsonObject() : data.last().toObject();
    for (int i = 0; i < kFillerItems; ++i) {
        QJsonObject filler = model;
        filler.insert(QStringLiteral("id"), QStringLiteral("filler-%1").arg(i));
        if (filler.contains(QLatin1String("name")))
            filler.insert(QStringLiteral("name"), QStringLiteral("filler_%1").arg(i));
        data.append(filler);
    }
    // `data` is a separate copy of the list, so it has to be put back; the object's other members
    // stay as they were.
    object.insert(QStringLiteral("data"), data);
    return compact(QJsonDocument(object));
}
