// sway's IPC against a fake sway on a local socket that answers slowly, too much, or not at all:
// every exchange ends within its time on the GUI thread.
#include "panel/Sway.h"

#include "support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <thread>

using TestSupport::ScopedEnvironment;

namespace {

// sway 1.7 on one output with its bar at the top, as it answers.
const QByteArray kWorkspaces = R"([{"id": 4, "name": "1", "focused": true, "visible": true,
    "output": "HEADLESS-1", "rect": {"x": 0, "y": 23, "width": 960, "height": 517}}])";
const QByteArray kOutputs = R"([{"id": 3, "name": "HEADLESS-1", "active": true, "scale": 2.0,
    "rect": {"x": 0, "y": 0, "width": 960, "height": 540}}])";

// How the fake answers one kind of request.
struct Answer {
    QByteArray body;
    qint64 announced = -1; // the length in the header; -1: the body's
    int byteEveryMs = 0;   // 0: all at once; else the header and body one byte at a time
    bool silent = false;   // reads the request and never answers
};

} // namespace

Q_DECLARE_METATYPE(Answer)

namespace {

// A sway on a socket in a folder of its own, answering from a thread of its own (the client
// blocks the thread it asks from). It stops sending once the client hangs up.
class FakeSway {
public:
    FakeSway(Answer workspaces, Answer outputs)
        : m_workspaces(std::move(workspaces))
        , m_outputs(std::move(outputs))
        , m_path(m_folder.filePath(QStringLiteral("sway-ipc.sock")))
        , m_socket("SWAYSOCK", m_path.toLocal8Bit())
    {
        std::promise<void> listening;
        auto ready = listening.get_future();
        m_thread = std::thread([this, &listening] { serve(listening); });
        ready.wait();
    }
    ~FakeSway()
    {
        m_stop = true;
        m_thread.join();
    }
    FakeSway(const FakeSway&) = delete;
    FakeSway& operator=(const FakeSway&) = delete;

private:
    void serve(std::promise<void>& listening)
    {
        QLocalServer server;
        server.listen(m_path);
        listening.set_value();
        while (!m_stop) {
            if (!server.waitForNewConnection(20))
                continue;
            const std::unique_ptr<QLocalSocket> client(server.nextPendingConnection());
            QByteArray request;
            while (request.size() < Sway::kHeaderSize && client->waitForReadyRead(1000))
                request += client->readAll();
            if (request.size() < Sway::kHeaderSize)
                continue;
            quint32 header[2] = {};
            std::memcpy(header, request.constData() + 6, sizeof header);
            answer(*client, header[1] == Sway::GetWorkspaces ? m_workspaces : m_outputs, header[1]);
        }
    }

    void answer(QLocalSocket& client, const Answer& answer, quint32 type)
    {
        if (answer.silent) {
            while (!m_stop && client.state() == QLocalSocket::ConnectedState)
                client.waitForDisconnected(20);
            return;
        }
        const quint32 head[2] = {quint32(answer.announced < 0 ? answer.body.size() : answer.announced), type};
        QByteArray reply("i3-ipc");
        reply.append(reinterpret_cast<const char*>(head), sizeof head);
        reply.append(answer.body);
        const qsizetype step = answer.byteEveryMs > 0 ? 1 : reply.size();
        for (qsizetype at = 0; at < reply.size() && !m_stop; at += step) {
            if (client.state() != QLocalSocket::ConnectedState || client.write(reply.mid(at, step)) < 0)
                return;
            client.waitForBytesWritten(1000);
            if (answer.byteEveryMs > 0 && client.waitForDisconnected(answer.byteEveryMs))
                return;
        }
        client.waitForDisconnected(1000);
    }

    Answer m_workspaces;
    Answer m_outputs;
    QTemporaryDir m_folder;
    QString m_path;
    ScopedEnvironment m_socket;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

// Far longer than one exchange may take, far shorter than a trickle of a whole reply.
constexpr qint64 kFewSecondsMs = 3000;

} // namespace

class TestSway : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestSupport::requireIsolatedHome(); }

    void swayThatAnswersIsHeard()
    {
        const FakeSway sway({kWorkspaces}, {kOutputs});
        const std::optional<Sway::Area> area = Sway::focusedArea();
        QVERIFY(area);
        QCOMPARE(area->output, QRect(0, 0, 960, 540));
        QCOMPARE(area->workspace, QRect(0, 23, 960, 517));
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
        const FakeSway sway(workspaces, outputs);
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
        const FakeSway sway({kWorkspaces}, outputs);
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
        const FakeSway sway({kWorkspaces}, command); // a command is answered as the outputs are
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
