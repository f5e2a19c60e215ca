// sway's IPC against a fake sway on a local socket that answers slowly, too much, or not at all:
// every exchange ends within its time on the GUI thread.
#include "panel/Sway.h"

#include "support/FakeSway.h"
#include "support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QTest>

using TestSupport::FakeSway;
using Answer = TestSupport::SwayAnswer;

namespace {

const QByteArray& kWorkspaces = TestSupport::kSwayWorkspaces;
const QByteArray& kOutputs = TestSupport::kSwayOutputs;

FakeSway::Answers areaAnswers(Answer workspaces, Answer outputs)
{
    return {{Sway::GetWorkspaces, std::move(workspaces)}, {Sway::GetOutputs, std::move(outputs)}};
}

// Far longer than one exchange may take, far shorter than a trickle of a whole reply.
constexpr qint64 kFewSecondsMs = 3000;

} // namespace

class TestSway : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestSupport::requireIsolatedHome(); }

    void swayThatAnswersIsHeard()
    {
        const FakeSway sway(areaAnswers({kWorkspaces}, {kOutputs}));
        const std::optional<Sway::Area> area = Sway::focusedArea();
        QVERIFY(area);
        QCOMPARE(area->output, QRect(0, 0, 960, 540));
        QCOMPARE(area->workspace, QRect(0, 23, 960, 517));
    }

    // Where the bar holding the tray is: the room it takes where it takes room at one edge,
    // else where sway's own bars are configured. Bars' replies are the peer's to get wrong.
    void barEdge_data()
    {
        QTest::addColumn<QByteArray>("workspaces");
        QTest::addColumn<QByteArrayList>("bars");
        QTest::addColumn<int>("edge"); // -1: not known

        const auto workspace = [](int y, int height) {
            return QStringLiteral(R"([{"focused": true, "output": "HEADLESS-1",
                "rect": {"x": 0, "y": %1, "width": 960, "height": %2}}])")
                .arg(y)
                .arg(height)
                .toUtf8();
        };
        const auto bar = [](const char* mode, const char* position) {
            return QStringLiteral(R"({"id": "bar", "mode": "%1", "position": "%2"})")
                .arg(QLatin1String(mode), QLatin1String(position))
                .toUtf8();
        };
        const int top = int(NotchShape::Edge::top);
        const int bottom = int(NotchShape::Edge::bottom);
        const QByteArray none = workspace(0, 540);
        const QByteArray both = workspace(23, 491);
        // A bar's room says it all; its configuration is not asked for.
        QTest::newRow("room at the bottom (waybar)") << workspace(0, 514) << QByteArrayList{} << bottom;
        QTest::newRow("room at the top")
            << workspace(23, 517) << QByteArrayList{bar("dock", "bottom")} << top;
        QTest::newRow("no room, swaybar shown on a key at the bottom")
            << none << QByteArrayList{bar("hide", "bottom")} << bottom;
        QTest::newRow("no room, no bar") << none << QByteArrayList{} << -1;
        QTest::newRow("no room, the only bar invisible")
            << none << QByteArrayList{bar("invisible", "bottom")} << -1;
        QTest::newRow("room at both edges, swaybars at both")
            << both << QByteArrayList{bar("dock", "top"), bar("dock", "bottom")} << -1;
        QTest::newRow("room at both edges, one swaybar")
            << both << QByteArrayList{bar("dock", "bottom")} << bottom;
        QTest::newRow("a side no panel grows from") << none << QByteArrayList{bar("hide", "left")} << -1;
        QTest::newRow("a bar that is no object") << none << QByteArrayList{"[\"bottom\"]"} << -1;
        QTest::newRow("more bars than anyone runs") << none << QByteArrayList(9, bar("hide", "bottom")) << -1;
    }

    void barEdge()
    {
        QFETCH(QByteArray, workspaces);
        QFETCH(QByteArrayList, bars);
        QFETCH(int, edge);
        QHash<QByteArray, QByteArray> configs;
        for (qsizetype i = 0; i < bars.size(); ++i)
            configs.insert("bar-" + QByteArray::number(i), bars[i]);
        const FakeSway sway(areaAnswers({workspaces}, {kOutputs}), configs);
        const std::optional<Sway::Area> area = Sway::focusedArea();
        QVERIFY(area);
        QCOMPARE(area->barEdge ? int(*area->barEdge) : -1, edge);
    }

    // Whatever sway does with its time, the GUI thread has its answer, or none, within seconds.
    void slowSwayIsGivenUpOn_data()
    {
        QTest::addColumn<Answer>("workspaces");
        QTest::addColumn<Answer>("outputs");
        QTest::newRow("a reply a byte every 250 ms") << Answer{kWorkspaces, -1, 250} << Answer{kOutputs};
        QTest::newRow("a large reply announced, then a byte every 250 ms")
            << Answer{kWorkspaces + QByteArray(100'000, ' '), -1, 250} << Answer{kOutputs};
        QTest::newRow("connected, never an answer") << Answer{{}, -1, 0, true} << Answer{kOutputs};
        QTest::newRow("a reply cut short")
            << Answer{kWorkspaces.left(20), kWorkspaces.size()} << Answer{kOutputs};
        // Each answer alone is quick enough; the pair is one exchange for the panel.
        QTest::newRow("the second reply slow") << Answer{kWorkspaces} << Answer{kOutputs, -1, 250};
    }

    void slowSwayIsGivenUpOn()
    {
        QFETCH(Answer, workspaces);
        QFETCH(Answer, outputs);
        const FakeSway sway(areaAnswers(workspaces, outputs));
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(Sway::focusedArea(), std::nullopt);
        QVERIFY2(clock.elapsed() < kFewSecondsMs, qPrintable(QString::number(clock.elapsed())));
    }

    // Real replies are a few KiB; a reply announced far larger is refused before its body is read,
    // however quickly it would come.
    void oversizedReplyIsRefused_data()
    {
        QTest::addColumn<Answer>("outputs");
        QTest::addColumn<bool>("heard");
        // Padding is JSON whitespace: only the size is wrong with these.
        QTest::newRow("one MiB, sent at once") << Answer{kOutputs + QByteArray(1 << 20, ' ')} << false;
        QTest::newRow("4 MiB announced, nothing sent") << Answer{{}, 4 << 20} << false;
        QTest::newRow("the largest length there is") << Answer{{}, 0xFFFFFFFF} << false;
        QTest::newRow("64 KiB, a large desktop") << Answer{kOutputs + QByteArray(64 << 10, ' ')} << true;
    }

    void oversizedReplyIsRefused()
    {
        QFETCH(Answer, outputs);
        QFETCH(bool, heard);
        const FakeSway sway(areaAnswers({kWorkspaces}, outputs));
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(Sway::focusedArea().has_value(), heard);
        QVERIFY2(clock.elapsed() < kFewSecondsMs, qPrintable(QString::number(clock.elapsed())));
    }

    // The panel tries again soon only for a window sway has not mapped yet; a sway that did not
    // answer is not asked again and again from the GUI thread.
    void placementTellsNotYetFromNoAnswer_data()
    {
        QTest::addColumn<Answer>("command");
        QTest::addColumn<Sway::Placement>("placement");
        QTest::newRow("placed") << Answer{R"([{"success": true}])"} << Sway::Placement::placed;
        QTest::newRow("no window matched yet")
            << Answer{R"([{"success": false, "error": "No matching node."}])"} << Sway::Placement::notYet;
        QTest::newRow("no answer") << Answer{{}, -1, 0, true} << Sway::Placement::noAnswer;
        QTest::newRow("a trickle") << Answer{R"([{"success": true}])", -1, 250} << Sway::Placement::noAnswer;
    }
    void placementTellsNotYetFromNoAnswer()
    {
        QFETCH(Answer, command);
        QFETCH(Sway::Placement, placement);
        const FakeSway sway({{Sway::RunCommand, command}});
        // A panel not placed yet is tried again, which is no news for stderr unless asked for.
        static QStringList printed;
        printed.clear();
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& message) {
                if (qstrcmp(context.category, "tallywick.panel.sway") == 0)
                    printed.append(message);
            });
        const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
        QCOMPARE(Sway::place(QStringLiteral("Tallywick"), QRect(300, 0, 364, 200)), placement);
        QVERIFY2(printed.isEmpty(), qPrintable(printed.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestSway)
#include "tst_sway.moc"
