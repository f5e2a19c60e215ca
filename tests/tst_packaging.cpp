#include "support/TestEnvironment.h"
#include "tray/StatusNotifierItem.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

constexpr int kWaitMs = 60'000; // hang guard only
const QString kScript = QStringLiteral(TALLYWICK_SOURCE_DIR "/scripts/register-desktop-entry.sh");

QString source(const char* path)
{
    return QStringLiteral(TALLYWICK_SOURCE_DIR "/") + QLatin1String(path);
}

QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

struct Run {
    int exitCode = -1;
    QString output;
};

Run run(const QString& program, const QStringList& arguments,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(kWaitMs))
        qFatal("%s did not end", qPrintable(program));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

void validate(const QString& path)
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    QVERIFY2(!validator.isEmpty(), "desktop-file-validate (desktop-file-utils) is missing");
    const Run result = run(validator, {path});
    QVERIFY2(result.exitCode == 0, qPrintable(result.output));
}

QString devEntryPath()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + "/applications/tallywick-dev.desktop";
}

} // namespace

class TestPackaging : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestSupport::requireIsolatedHome(); }

    void init() { QFile::remove(devEntryPath()); }

    void desktopEntryHandlesScheme()
    {
        const QString entry = source("packaging/tallywick.desktop");
        validate(entry);
        const QString text = readAll(entry);
        QVERIFY(text.contains("\nExec=tallywick %u\n"));
        QVERIFY(text.contains("\nMimeType=x-scheme-handler/tallywick;\n"));
        QVERIFY(text.contains("\nIcon=tallywick\n"));
        // The tray item names the symbolic variant of that icon, as icon themes name them.
        const QString icon = text.section(QStringLiteral("\nIcon="), 1).section(u'\n', 0, 0);
        QCOMPARE(QLatin1String(StatusNotifierItem::symbolicIconName), icon + QLatin1String("-symbolic"));
    }

    void iconIsScalable()
    {
        QSvgRenderer icon(source("packaging/tallywick.svg"));
        QVERIFY(icon.isValid());
        QCOMPARE(icon.defaultSize(), QSize(128, 128));
    }

    // One flat colour, which panels replace with their own, drawn on the 16-pixel grid of symbolic
    // icons, with the app icon's bar glyph and its licence note.
    void symbolicIconIsOneColour()
    {
        const QString path = source("packaging/tallywick-symbolic.svg");
        QSvgRenderer icon(path);
        QVERIFY(icon.isValid());
        QCOMPARE(icon.defaultSize(), QSize(16, 16));

        const QString text = readAll(path);
        QVERIFY(text.contains("MIT licence, see resources/icons/LICENSE-phosphor.txt"));
        QSet<QString> fills;
        QStringList paths;
        QXmlStreamReader xml(text);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QXmlStreamAttributes attributes = xml.attributes();
            QVERIFY2(!attributes.hasAttribute("stroke") && !attributes.hasAttribute("style") &&
                         !attributes.hasAttribute("opacity"),
                     qPrintable(xml.name().toString()));
            QVERIFY2(!xml.name().contains(u"Gradient") && xml.name() != u"image" && xml.name() != u"text",
                     qPrintable(xml.name().toString()));
            if (attributes.hasAttribute("fill"))
                fills.insert(attributes.value("fill").toString());
            if (xml.name() == u"path")
                paths.append(attributes.value("d").toString());
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(fills.size(), 1);
        QCOMPARE(paths.size(), 1);
        const QString glyph = readAll(source("resources/icons/chart-bar-fill.svg"));
        QVERIFY(glyph.contains(QStringLiteral("d=\"%1\"").arg(paths.first())));
    }

    // What `cmake --install` puts where hosts look, and the item finding its symbol there.
    void installsTheIconsWhereHostsLook()
    {
        QTemporaryDir prefix;
        QVERIFY(prefix.isValid());
        const Run install = run(QStringLiteral(TALLYWICK_CMAKE),
                                {"--install", TALLYWICK_BUILD_DIR, "--prefix", prefix.path()});
        QVERIFY2(install.exitCode == 0, qPrintable(install.output));
        const QString share = prefix.filePath(QStringLiteral("share"));
        for (const char* installed :
             {"applications/tallywick.desktop", "icons/hicolor/scalable/apps/tallywick.svg",
              "icons/hicolor/symbolic/apps/tallywick-symbolic.svg"})
            QVERIFY2(QFileInfo(share + u'/' + QLatin1String(installed)).isFile(), installed);

        TestSupport::ScopedEnvironment dataDirs(
            "XDG_DATA_DIRS", QFile::encodeName(prefix.filePath(QStringLiteral("elsewhere"))));
        QVERIFY(!StatusNotifierItem::symbolicIconInstalled());
        dataDirs.set(QFile::encodeName(share));
        QVERIFY(StatusNotifierItem::symbolicIconInstalled());
    }

    void scriptRegistersBuildTreeBinary()
    {
        const Run first = run(QStringLiteral("/bin/sh"), {kScript, QStringLiteral(TALLYWICK_BINARY)});
        QVERIFY2(first.exitCode == 0, qPrintable(first.output));
        validate(devEntryPath());
        QVERIFY(readAll(devEntryPath()).contains("\nExec=\"" TALLYWICK_BINARY "\" %u\n"));
        QCOMPARE(run(QStringLiteral("xdg-mime"), {"query", "default", "x-scheme-handler/tallywick"})
                     .output.trimmed(),
                 QStringLiteral("tallywick-dev.desktop"));

        // Running it again (every `make run` does) changes nothing.
        const QDateTime written = QFileInfo(devEntryPath()).lastModified();
        QTest::qWait(20); // let a rewrite show in the file's time
        QCOMPARE(run(QStringLiteral("/bin/sh"), {kScript, QStringLiteral(TALLYWICK_BINARY)}).exitCode, 0);
        QCOMPARE(QFileInfo(devEntryPath()).lastModified(), written);
    }

    void scriptWithoutXdgMimeDoesNothing()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PATH"), QStringLiteral("/nonexistent"));
        const Run result =
            run(QStringLiteral("/bin/sh"), {kScript, QStringLiteral(TALLYWICK_BINARY)}, environment);
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.output, QString());
        QVERIFY(!QFile::exists(devEntryPath()));
    }

    void scriptRefusesMissingBinary()
    {
        QTemporaryDir dir;
        const Run result =
            run(QStringLiteral("/bin/sh"), {kScript, dir.filePath(QStringLiteral("tallywick"))});
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.output.contains("build first"));
        QVERIFY(!QFile::exists(devEntryPath()));
    }
};

QTEST_GUILESS_MAIN(TestPackaging)
#include "tst_packaging.moc"
