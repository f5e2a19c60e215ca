#include "base/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QTranslator>

#include <algorithm>
#include <memory>

namespace {

const QString kFolder = QStringLiteral(":/i18n");
const QString kPrefix = QStringLiteral("tallywick_");
const QString kEnglish = QStringLiteral("en");

// Qt turns the whole application right to left when a catalogue translates this as "RTL".
[[maybe_unused]] const char* const kLayoutDirection =
    //: Not words: write RTL for a language written right to left, LTR otherwise.
    QT_TRANSLATE_NOOP("QGuiApplication", "QT_LAYOUT_DIRECTION");

struct Installed {
    QString language = kEnglish;
    std::unique_ptr<QTranslator> english;
    std::unique_ptr<QTranslator> chosen;
};

Installed& installed()
{
    static Installed state;
    return state;
}

// Every text as a longer word would make it, with the letters a translation could bring: what
// does not fit, or was never wrapped in tr(), shows at a glance.
class PseudoTranslator : public QTranslator {
public:
    explicit PseudoTranslator(const QTranslator* english)
        : m_english(english)
    {
    }
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override
    {
        if (qstrcmp(context, "QGuiApplication") == 0 && qstrcmp(source, "QT_LAYOUT_DIRECTION") == 0)
            return QStringLiteral("LTR");
        QString english = m_english ? m_english->translate(context, source, disambiguation, n) : QString();
        if (english.isEmpty())
            english = QString::fromUtf8(source);
        return stretched(english);
    }

private:
    static QString stretched(const QString& text)
    {
        static const QString plain = QStringLiteral("aceginorsuyACEGINORSUY");
        static const QString accented = QStringLiteral("åçéĝîñöŕšûýÅÇÉĜÎÑÖŔŠÛÝ");
        QString out;
        out.reserve(text.size() * 2);
        int letters = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            // Placeholders (%1, %n, %L1) and markup stay as they are.
            if (c == u'%' && i + 1 < text.size()) {
                qsizetype end = i + 1;
                if (text.at(end) == u'L')
                    ++end;
                while (end < text.size() && (text.at(end).isDigit() || text.at(end) == u'n'))
                    ++end;
                out += text.mid(i, end - i);
                i = end - 1;
                continue;
            }
            const qsizetype at = plain.indexOf(c);
            out += at >= 0 ? accented.at(at) : c;
            if (c.isLetter())
                ++letters;
        }
        const int extra = (letters * 2 + 4) / 5;
        return extra > 0 ? out + u' ' + QString(extra, QChar(u'\u00B7')) : out;
    }

    const QTranslator* m_english;
};

std::unique_ptr<QTranslator> load(const QString& language)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(kPrefix + language, kFolder))
        return nullptr;
    return translator;
}

// The shipped name for a BCP 47 tag or a Qt locale name: "pt-BR" and "pt_BR" are "pt_BR" when that
// is shipped, "pt" when only the language is; empty when neither is.
QString shippedFor(QString tag, const QStringList& languages)
{
    tag.replace(u'-', u'_');
    const QLocale locale(tag);
    if (locale.language() == QLocale::C)
        return {};
    const QString full = locale.name();
    const QString bare = QLocale::languageToCode(locale.language(), QLocale::ISO639Part1);
    for (const QString& candidate : {full, bare}) {
        if (languages.contains(candidate))
            return candidate;
    }
    // "pt" asked for while only "pt_BR" is shipped: the same language reads better than English.
    for (const QString& language : languages) {
        if (language.section(u'_', 0, 0) == bare)
            return language;
    }
    return {};
}

} // namespace

namespace Translations {

QStringList shipped()
{
    static const QStringList languages = [] {
        QStringList found;
        const QStringList files = QDir(kFolder).entryList({kPrefix + QStringLiteral("*.qm")}, QDir::Files);
        for (const QString& file : files)
            found.append(file.mid(kPrefix.size()).chopped(3));
        found.removeAll(kEnglish);
        std::sort(found.begin(), found.end());
        found.prepend(kEnglish);
        return found;
    }();
    return languages;
}

void apply(const QString& choice)
{
    const QStringList languages = shipped();
    const bool pseudo = choice == QLatin1String(pseudoLanguage);
    QString language = languages.contains(choice) || pseudo ? choice : QString();
    if (language.isEmpty()) {
        for (const QString& tag : QLocale::system().uiLanguages()) {
            language = shippedFor(tag, languages);
            if (!language.isEmpty())
                break;
        }
    }
    if (language.isEmpty())
        language = kEnglish;

    Installed& state = installed();
    if (state.chosen)
        QCoreApplication::removeTranslator(state.chosen.get());
    state.chosen.reset();
    if (!state.english) {
        state.english = load(kEnglish);
        if (state.english)
            QCoreApplication::installTranslator(state.english.get());
    }
    if (pseudo) {
        state.chosen = std::make_unique<PseudoTranslator>(state.english.get());
        QCoreApplication::installTranslator(state.chosen.get());
    } else if (language != kEnglish) {
        state.chosen = load(language);
        if (state.chosen)
            QCoreApplication::installTranslator(state.chosen.get());
    }

    // The system's own locale when it speaks the chosen language (its region, its calendar); the
    // language's otherwise. Qt's "C" of a bare environment stays, which reads as plain English.
    const QLocale system = QLocale::system();
    if (shippedFor(system.name(), {language}) == language ||
        (system.language() == QLocale::C && language == kEnglish))
        QLocale::setDefault(system);
    else
        QLocale::setDefault(QLocale(language));
    state.language = language;
}

QString current()
{
    return installed().language;
}

QString fromAcceptLanguage(QByteArrayView header)
{
    // Whatever a browser sends: at most a few dozen entries are read, each "tag;q=0.8".
    const QStringList languages = shipped();
    QString best = kEnglish;
    double bestWeight = 0;
    const QByteArray text = header.first(std::min<qsizetype>(header.size(), 1024)).toByteArray();
    int read = 0;
    for (const QByteArray& entry : text.split(',')) {
        if (++read > 32)
            break;
        const qsizetype semicolon = entry.indexOf(';');
        const QByteArray tag = (semicolon < 0 ? entry : entry.first(semicolon)).trimmed();
        double weight = 1;
        if (semicolon >= 0) {
            const QByteArray parameter = entry.sliced(semicolon + 1).trimmed();
            if (!parameter.startsWith("q="))
                continue;
            bool ok = false;
            weight = parameter.sliced(2).toDouble(&ok);
            if (!ok || weight < 0 || weight > 1)
                continue;
        }
        if (tag.isEmpty() || tag.size() > 35 || weight <= bestWeight)
            continue;
        const QString language = shippedFor(QString::fromLatin1(tag), languages);
        if (!language.isEmpty()) {
            best = language;
            bestWeight = weight;
        }
    }
    return best;
}

QString translate(const QString& language, const char* context, const char* source,
                  const char* disambiguation, int n)
{
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<QTranslator>> loaded;
    std::shared_ptr<QTranslator> translator;
    std::shared_ptr<QTranslator> english;
    {
        const QMutexLocker lock(&mutex);
        for (const QString& name : {language, kEnglish}) {
            if (!loaded.contains(name) && shipped().contains(name))
                loaded.insert(name, std::shared_ptr<QTranslator>(load(name)));
        }
        translator = loaded.value(language);
        english = loaded.value(kEnglish);
    }
    QString text;
    if (translator)
        text = translator->translate(context, source, disambiguation, n);
    if (text.isEmpty() && english)
        text = english->translate(context, source, disambiguation, n);
    if (text.isEmpty())
        text = QString::fromUtf8(source);
    if (n >= 0)
        text.replace(QStringLiteral("%n"), QString::number(n));
    return text;
}

} // namespace Translations
