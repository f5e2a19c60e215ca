#include "base/Memory.h"

#include <QFile>
#include <QTest>

#include <cstdlib>
#include <vector>

#include <unistd.h>

namespace {

// The process's resident set, in bytes, from /proc/self/statm.
qint64 resident()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

// Writes every page, through volatile so that no store is left out before the free.
void touch(char* buffer, size_t size)
{
    volatile char* bytes = buffer;
    for (size_t i = 0; i < size; i += 1024)
        bytes[i] = 0x5a;
}

} // namespace

class TestMemory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
#if defined(__SANITIZE_ADDRESS__) || defined(__has_feature)
#if defined(__SANITIZE_ADDRESS__) || __has_feature(address_sanitizer)
        // Not a missing tool: the sanitizer's own allocator holds freed memory back on purpose.
        QSKIP("AddressSanitizer keeps freed buffers in its quarantine, so glibc's behaviour is not here");
#endif
#endif
        Memory::keepLargeBuffersMapped();
    }

    // A picture's worth of memory, freed, leaves the resident set: the second time as well as the
    // first, which glibc's own raised threshold would keep in the heap.
    void largeBuffersLeaveWhenFreed_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::newRow("a thumbnail, 288 x 360") << qsizetype(288 * 360 * 4);
        QTest::newRow("a panel at two pixels a point") << qsizetype(808 * 1200 * 4);
        QTest::newRow("a large grab") << qsizetype(32 * 1024 * 1024);
    }

    void largeBuffersLeaveWhenFreed()
    {
        QFETCH(qsizetype, size);
        for (int round = 0; round < 3; ++round) {
            const qint64 before = resident();
            auto* buffer = static_cast<char*>(std::malloc(size_t(size)));
            QVERIFY(buffer);
            touch(buffer, size_t(size)); // resident once written
            QVERIFY(resident() >= before + size * 3 / 4);
            std::free(buffer);
            const qint64 after = resident();
            QVERIFY2(after < before + size / 4,
                     qPrintable(QStringLiteral("round %1: %2 -> %3").arg(round).arg(before).arg(after)));
        }
    }

    // Small blocks freed in the middle of the heap go back once trimmed.
    void freePagesAreReturned()
    {
        constexpr int kBlocks = 20000;
        constexpr size_t kBlock = 1000; // under the threshold: from the heap
        std::vector<char*> blocks;
        blocks.reserve(kBlocks);
        for (int i = 0; i < kBlocks; ++i) {
            blocks.push_back(static_cast<char*>(std::malloc(kBlock)));
            touch(blocks.back(), kBlock);
        }
        // One kept at the end pins the heap's top, so only a trim inside it gives pages back.
        char* pin = static_cast<char*>(std::malloc(kBlock));
        const qint64 full = resident();
        for (char* block : blocks)
            std::free(block);
        Memory::returnFreePages();
        const qint64 trimmed = resident();
        std::free(pin);
        QVERIFY2(trimmed < full - qint64(kBlocks * kBlock) / 2,
                 qPrintable(QStringLiteral("%1 -> %2").arg(full).arg(trimmed)));
    }
};

QTEST_GUILESS_MAIN(TestMemory)
#include "tst_memory.moc"
