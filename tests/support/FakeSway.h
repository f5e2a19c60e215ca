#pragma once

#include "support/TestEnvironment.h"

#include <QByteArray>
#include <QHash>
#include <QMetaType>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>

class QLocalSocket;

namespace TestSupport {

// How the fake answers one kind of request.
struct SwayAnswer {
    QByteArray body;
    qint64 announced = -1; // the length in the header; -1: the body's
    int byteEveryMs = 0;   // 0: all at once; else the header and body one byte at a time
    bool silent = false;   // reads the request and never answers
};

// A sway on a socket in a folder of its own, named by SWAYSOCK while it lives, answering from a
// thread of its own (the client blocks the thread it asks from). It stops sending once the client
// hangs up. It answers each message type as told, RUN_COMMAND with success unless told otherwise,
// GET_BAR_CONFIG with a bar's id from `bars`, and writes down the commands it is sent.
class FakeSway {
public:
    using Answers = QHash<quint32, SwayAnswer>; // by message type
    explicit FakeSway(Answers answers, QHash<QByteArray, QByteArray> bars = {});
    ~FakeSway();
    FakeSway(const FakeSway&) = delete;
    FakeSway& operator=(const FakeSway&) = delete;

    QStringList commands() const;

private:
    QStringList barIds() const;
    void serve(std::promise<void>& listening);
    void answer(QLocalSocket& client, const SwayAnswer& answer, quint32 type);

    Answers m_answers;
    QHash<QByteArray, QByteArray> m_bars;
    QTemporaryDir m_folder;
    QString m_path;
    ScopedEnvironment m_socket;
    std::atomic<bool> m_stop = false;
    mutable std::mutex m_mutex;
    QStringList m_commands;
    std::thread m_thread;
};

// sway 1.7 on one output at scale 2 with its bar at the top, as it answers.
inline const QByteArray kSwayWorkspaces = R"([{"id": 4, "name": "1", "focused": true, "visible": true,
    "output": "HEADLESS-1", "rect": {"x": 0, "y": 23, "width": 960, "height": 517}}])";
inline const QByteArray kSwayOutputs = R"([{"id": 3, "name": "HEADLESS-1", "active": true, "scale": 2.0,
    "rect": {"x": 0, "y": 0, "width": 960, "height": 540}}])";

} // namespace TestSupport

Q_DECLARE_METATYPE(TestSupport::SwayAnswer)
