#include "app/LaunchMode.h"
#include "base/Version.h"
#include "support/MustRun.h"
#include "support/TestEnvironment.h"
#include "tray/StatusNotifierItem.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

constexpr int kWaitMs = 180'000; // hang guard only
const QString kScript = QStringLiteral(TALLYWICK_SOURCE_DIR "/scripts/register-desktop-entry.sh");
const QString kIconScript = QStringLiteral(TALLYWICK_SOURCE_DIR "/scripts/register-icons.sh");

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

// Runs `program` from the unpacked package's root with the environment of this suite (its
// libraries are the system's: nothing points at the build tree).
Run runInstalled(const QString& root, const QStringList& arguments,
                 const QString& program = QStringLiteral("tallywick"))
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(root);
    process.start(root + QStringLiteral("/usr/bin/") + program, arguments);
    if (!process.waitForFinished(kWaitMs))
        qFatal("the installed %s did not end", qPrintable(program));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput())};
}

// Every TALLYWICK_ variable the sources name: the environment is all they read them from.
QStringList environmentVariablesNamed()
{
    static const QRegularExpression read(QStringLiteral(R"re("(TALLYWICK_[A-Z_]+)")re"));
    QStringList names;
    QDirIterator sources(source("src"), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (sources.hasNext()) {
        const QString file = sources.next();
        // The relay is its own program, with its own settings (docs/relay.md).
        if (file.startsWith(source("src/relay/")))
            continue;
        const QString text = readAll(file);
        for (const QRegularExpressionMatch& match : read.globalMatch(text))
            names.append(match.captured(1));
    }
    names.removeDuplicates();
    return names;
}

// Every file under `root`, relative to it.
QStringList filesUnder(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(root).relativeFilePath(it.next()));
    files.sort();
    return files;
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
    void cleanupTestCase() { m_packageFolder.reset(); }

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
        QCOMPARE(fills, QSet<QString>{QStringLiteral("currentColor")});
        QCOMPARE(paths.size(), 1);
        const QString glyph = readAll(source("resources/icons/chart-bar-fill.svg"));
        QVERIFY(glyph.contains(QStringLiteral("d=\"%1\"").arg(paths.first())));

        // Plasma tints the icon by putting its own text colour into the colour scheme's style; the
        // glyph then takes that colour, and the file alone draws it dark.
        const auto centreColour = [](const QByteArray& svg) {
            QSvgRenderer renderer(svg);
            QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            renderer.render(&painter);
            painter.end();
            return image.pixelColor(48, 52); // inside the tallest bar
        };
        QCOMPARE(centreColour(text.toUtf8()), QColor(0x2e, 0x34, 0x36));
        const QRegularExpression scheme(QStringLiteral(
            R"((<style[^>]*id="current-color-scheme"[^>]*>\s*\.ColorScheme-Text\s*\{\s*color:)#2e3436;)"));
        QVERIFY(text.contains(scheme));
        QString tinted = text;
        tinted.replace(scheme, QStringLiteral("\\1#fcfcfc;"));
        QCOMPARE(centreColour(tinted.toUtf8()), QColor(0xfc, 0xfc, 0xfc));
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
        // Status bars find the headline command beside the app.
        for (const char* program : {"bin/tallywick", "bin/tallywick-headline"})
            QVERIFY2(QFileInfo(prefix.filePath(QLatin1String(program))).isExecutable(), program);

        TestSupport::ScopedEnvironment dataDirs(
            "XDG_DATA_DIRS", QFile::encodeName(prefix.filePath(QStringLiteral("elsewhere"))));
        QVERIFY(!StatusNotifierItem::symbolicIconInstalled());
        dataDirs.set(QFile::encodeName(share));
        QVERIFY(StatusNotifierItem::symbolicIconInstalled());
    }

    // `make package`'s CPack run on this build tree, into a folder of the suite's own. CI names a
    // folder in TALLYWICK_PACKAGE_DIR: the first build tree's run leaves its package there, and the
    // runs after it (the sanitizer tree, the install check) take that one rather than build another.
    void packageBuilds()
    {
        m_packageFolder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_packageFolder->isValid());
        const QString architecture = run("dpkg", {"--print-architecture"}).output.trimmed();
        const QString name =
            QStringLiteral("tallywick_%1_%2.deb").arg(QLatin1String(Version::text), architecture);
        m_deb = m_packageFolder->filePath(name);
        const QString shared = qEnvironmentVariable("TALLYWICK_PACKAGE_DIR");
        const QString kept = shared.isEmpty() ? QString() : QDir(shared).filePath(name);
        if (!kept.isEmpty() && QFileInfo::exists(kept)) {
            QVERIFY(QFile::copy(kept, m_deb));
        } else {
            const Run cpack = run(QStringLiteral(TALLYWICK_CPACK),
                                  {"-G", "DEB", "--config", TALLYWICK_BUILD_DIR "/CPackConfig.cmake", "-B",
                                   m_packageFolder->path()});
            QVERIFY2(cpack.exitCode == 0, qPrintable(cpack.output));
            QVERIFY2(QFileInfo(m_deb).isFile(), qPrintable(m_deb));
            if (!kept.isEmpty())
                QVERIFY(QDir().mkpath(shared) && QFile::copy(m_deb, kept));
        }
        m_root = m_packageFolder->filePath(QStringLiteral("root"));
        const Run unpack = run("dpkg-deb", {"-x", m_deb, m_root});
        QVERIFY2(unpack.exitCode == 0, qPrintable(unpack.output));
    }

    void packageHoldsTheAppAndWhatDesktopsRead()
    {
        if (m_deb.isEmpty())
            TALLYWICK_SKIP("no package was built");
        for (const char* path :
             {"usr/bin/tallywick", "usr/bin/tallywick-headline", "usr/share/applications/tallywick.desktop",
              "usr/share/icons/hicolor/scalable/apps/tallywick.svg",
              "usr/share/icons/hicolor/symbolic/apps/tallywick-symbolic.svg",
              "usr/share/metainfo/io.github.tallywick.Tallywick.metainfo.xml",
              "usr/share/man/man1/tallywick.1.gz", "usr/share/man/man1/tallywick-headline.1.gz",
              "usr/share/doc/tallywick/copyright", "usr/share/doc/tallywick/changelog.gz",
              "usr/share/doc/tallywick/token.md"})
            QVERIFY2(QFileInfo(m_root + u'/' + QLatin1String(path)).isFile(), path);
        // Stripped: no symbol table left.
        for (const char* program : {"/usr/bin/tallywick", "/usr/bin/tallywick-headline"}) {
            const Run symbols = run("file", {m_root + QLatin1String(program)});
            QVERIFY2(symbols.output.contains(", stripped"), qPrintable(symbols.output));
        }

        validate(m_root + "/usr/share/applications/tallywick.desktop");
        const Run appstream =
            run("appstreamcli", {"validate", "--no-net",
                                 m_root + "/usr/share/metainfo/io.github.tallywick.Tallywick.metainfo.xml"});
        QVERIFY2(appstream.exitCode == 0, qPrintable(appstream.output));
    }

    // What the system must have: the libraries the binary links, as dpkg-shlibdeps finds them, and
    // what runs beside it; nothing for building or testing.
    void packageDependsOnWhatRunsOnly()
    {
        if (m_deb.isEmpty())
            TALLYWICK_SKIP("no package was built");
        const QString depends = run("dpkg-deb", {"-f", m_deb, "Depends"}).output;
        for (const char* needed : {"libqt6widgets6", "libqt6svg6", "libqt6dbus6", "libsecret-1-0", "libicu72",
                                   "libxcb1", "libc6", "qt6-qpa-plugins", "fonts-noto-core", "xdg-utils"})
            QVERIFY2(depends.contains(QLatin1String(needed)),
                     qPrintable(QLatin1String(needed) + ": " + depends));
        for (const char* unwanted : {"-dev", "fonts-noto-extra", "httpserver", "libqt6test", "xvfb", "clang"})
            QVERIFY2(!depends.contains(QLatin1String(unwanted)),
                     qPrintable(QLatin1String(unwanted) + ": " + depends));
        QVERIFY(run("dpkg-deb", {"-f", m_deb, "Recommends"}).output.contains("gnome-keyring"));
    }

    void installedTallywickRuns()
    {
        if (m_deb.isEmpty())
            TALLYWICK_SKIP("no package was built");
        const Run version = runInstalled(m_root, {"--version"});
        QCOMPARE(version.exitCode, 0);
        QCOMPARE(version.output, QStringLiteral("tallywick %1\n").arg(QLatin1String(Version::text)));
        const Run help = runInstalled(m_root, {"--help"});
        QCOMPARE(help.exitCode, 0);
        QCOMPARE(help.output, LaunchMode::usage());
        // Before any refresh: an empty line.
        const Run headline = runInstalled(m_root, {"--headline"});
        QCOMPARE(headline.exitCode, 0);
        QCOMPARE(headline.output, QStringLiteral("\n"));
        const QString command = QStringLiteral("tallywick-headline");
        const Run commandVersion = runInstalled(m_root, {"--version"}, command);
        QCOMPARE(commandVersion.exitCode, 0);
        QCOMPARE(commandVersion.output,
                 QStringLiteral("tallywick-headline %1\n").arg(QLatin1String(Version::text)));
        for (const QStringList& arguments : {QStringList(), QStringList{"--json"}}) {
            const Run fast = runInstalled(m_root, arguments, command);
            QCOMPARE(fast.exitCode, 0);
            QCOMPARE(fast.output, QStringLiteral("\n"));
        }

        // The same picture as the build tree's binary draws.
        const QString installed = m_packageFolder->filePath(QStringLiteral("installed.png"));
        QCOMPARE(runInstalled(m_root, {"--snapshot", installed}).exitCode, 0);
        const QString built = m_packageFolder->filePath(QStringLiteral("built.png"));
        QCOMPARE(run(QStringLiteral(TALLYWICK_BINARY), {"--snapshot", built}).exitCode, 0);
        const QImage picture(installed);
        QVERIFY(!picture.isNull());
        QVERIFY(picture == QImage(built));
    }

    // The man page comes from --help: every option and every variable Tallywick reads is in it.
    void manPageHasEveryOptionAndVariable()
    {
        if (m_deb.isEmpty())
            TALLYWICK_SKIP("no package was built");
        QString page = run("gzip", {"-dc", m_root + "/usr/share/man/man1/tallywick.1.gz"}).output;
        page.replace(QStringLiteral("\\-"), QStringLiteral("-"));
        QVERIFY(page.startsWith(".\\\" Generated"));
        // Status bars are pointed at the quick command, whose own page is this one.
        QVERIFY(page.contains(QStringLiteral("tallywick-headline [--json]")));
        QCOMPARE(run("gzip", {"-dc", m_root + "/usr/share/man/man1/tallywick-headline.1.gz"}).output,
                 QStringLiteral(".so man1/tallywick.1\n"));
        QVERIFY(page.contains(
            QStringLiteral(".TH TALLYWICK 1 \"\" \"Tallywick %1\"").arg(QLatin1String(Version::text))));
        static const QRegularExpression option(QStringLiteral(R"((?<![\w-])(--?[a-z][a-z-]*))"));
        QStringList names;
        for (const QRegularExpressionMatch& match : option.globalMatch(LaunchMode::usage()))
            names.append(match.captured(1));
        const QStringList variables = environmentVariablesNamed();
        QVERIFY(variables.contains("TALLYWICK_RELAY_URL"));
        names += variables;
        QVERIFY(names.contains("--with-token"));
        const QString terms = page.split(u'\n').filter(QRegularExpression("^\\.B ")).join(u'\n');
        for (const QString& name : names)
            QVERIFY2(terms.contains(name), qPrintable(name));
    }

    // The release the package, its changelog and its AppStream metadata name is the build's version.
    void oneVersionEverywhere()
    {
        const QString changelog = readAll(source("packaging/changelog"));
        QVERIFY(changelog.startsWith(QStringLiteral("tallywick (%1) ").arg(QLatin1String(Version::text))));
        const QString metainfo =
            readAll(TALLYWICK_BUILD_DIR "/packaging/io.github.tallywick.Tallywick.metainfo.xml");
        QVERIFY(
            metainfo.contains(QStringLiteral("<release version=\"%1\"").arg(QLatin1String(Version::text))));
        // Its screenshot is the README's picture, at the picture's size.
        const QImage picture(source("docs/panel.png"));
        QVERIFY(!picture.isNull());
        QVERIFY(readAll(source("README.md")).contains("](docs/panel.png)"));
        QVERIFY(metainfo.contains(
            QStringLiteral("width=\"%1\" height=\"%2\">").arg(picture.width()).arg(picture.height())));
        QVERIFY(metainfo.contains("/docs/panel.png</image>"));
    }

    // No error from Debian's package checker (it runs for a minute or so).
    void lintianFindsNoError()
    {
        if (m_deb.isEmpty())
            TALLYWICK_SKIP("no package was built");
        const QString lintian = QStandardPaths::findExecutable(QStringLiteral("lintian"));
        if (lintian.isEmpty())
            TALLYWICK_SKIP("lintian is not installed");
        const Run result = run(lintian, {"--tag-display-limit", "0", m_deb});
        const QStringList errors = result.output.split(u'\n').filter(QRegularExpression("^E: "));
        QVERIFY2(errors.isEmpty(), qPrintable(result.output));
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

        // Running it again (every `make run` does) changes nothing. Dated an hour back, so a
        // rewrite shows in the file's time however fast it comes.
        const QDateTime written = QDateTime::currentDateTimeUtc().addSecs(-3600);
        {
            QFile entry(devEntryPath());
            QVERIFY(entry.open(QIODevice::ReadWrite));
            QVERIFY(entry.setFileTime(written, QFileDevice::FileModificationTime));
        }
        QCOMPARE(run(QStringLiteral("/bin/sh"), {kScript, QStringLiteral(TALLYWICK_BINARY)}).exitCode, 0);
        QCOMPARE(QFileInfo(devEntryPath()).lastModified().toMSecsSinceEpoch() / 1000,
                 written.toMSecsSinceEpoch() / 1000);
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

    // `make run` registers the icons for the user: a build tree's tray item then names the
    // symbolic icon, which panels tint, rather than sending the light bars alone.
    void scriptRegistersTheIcons_data()
    {
        QTest::addColumn<bool>("dataHomeSet");
        QTest::addColumn<QString>("dataHome"); // relative to the tree; a relative one is ignored
        QTest::newRow("XDG_DATA_HOME") << true << "data";
        QTest::newRow("no XDG_DATA_HOME") << false << "home/.local/share";
        QTest::newRow("relative XDG_DATA_HOME") << true << "home/.local/share";
    }

    void scriptRegistersTheIcons()
    {
        QFETCH(bool, dataHomeSet);
        QFETCH(QString, dataHome);
        QTemporaryDir tree;
        QVERIFY(tree.isValid());
        QVERIFY(QDir(tree.path()).mkpath(QStringLiteral("home")));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), tree.filePath(QStringLiteral("home")));
        environment.remove(QStringLiteral("XDG_DATA_HOME"));
        if (dataHomeSet)
            environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome == u"data"
                                                                    ? tree.filePath(dataHome)
                                                                    : QStringLiteral("relative/data"));
        const Run first = run(QStringLiteral("/bin/sh"), {kIconScript}, environment);
        QVERIFY2(first.exitCode == 0, qPrintable(first.output));
        QCOMPARE(first.output, QString());

        const QString theme = dataHome + QStringLiteral("/icons/hicolor/");
        const QString app = theme + QStringLiteral("scalable/apps/tallywick.svg");
        const QString symbolic = theme + QStringLiteral("symbolic/apps/tallywick-symbolic.svg");
        QCOMPARE(filesUnder(tree.path()), (QStringList{app, symbolic}));
        QVERIFY(!QFileInfo::exists(QStringLiteral("relative"))); // beside the suite, where it runs
        QCOMPARE(readAll(tree.filePath(app)), readAll(source("packaging/tallywick.svg")));
        QCOMPARE(readAll(tree.filePath(symbolic)), readAll(source("packaging/tallywick-symbolic.svg")));
        QCOMPARE(QFileInfo(tree.filePath(symbolic)).permissions() & QFileDevice::ReadOther,
                 QFileDevice::ReadOther);
        // Where the item looks for it.
        {
            TestSupport::ScopedEnvironment home("XDG_DATA_HOME", QFile::encodeName(tree.filePath(dataHome)));
            TestSupport::ScopedEnvironment dirs("XDG_DATA_DIRS", QFile::encodeName(tree.filePath("none")));
            QVERIFY(StatusNotifierItem::symbolicIconInstalled());
        }

        // Every `make run` runs it: icons that are already the same are not written again, an old
        // one is replaced.
        const QDateTime written = QDateTime::currentDateTimeUtc().addSecs(-3600);
        for (const QString& icon : {app, symbolic}) {
            QFile file(tree.filePath(icon));
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
        }
        QCOMPARE(run(QStringLiteral("/bin/sh"), {kIconScript}, environment).exitCode, 0);
        QCOMPARE(QFileInfo(tree.filePath(app)).lastModified().toSecsSinceEpoch(), written.toSecsSinceEpoch());
        {
            QFile old(tree.filePath(symbolic));
            QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(old.write("<svg/>") > 0);
        }
        QCOMPARE(run(QStringLiteral("/bin/sh"), {kIconScript}, environment).exitCode, 0);
        QCOMPARE(readAll(tree.filePath(symbolic)), readAll(source("packaging/tallywick-symbolic.svg")));
        QCOMPARE(filesUnder(tree.path()), (QStringList{app, symbolic}));
    }

private:
    std::unique_ptr<QTemporaryDir> m_packageFolder;
    QString m_deb;  // the package built, once built
    QString m_root; // where it is unpacked
};

QTEST_GUILESS_MAIN(TestPackaging)
#include "tst_packaging.moc"
