// The internet date-time parser of media timestamps.
#include "FuzzEnvironment.h"
#include "graph/GraphRequests.h"

#include <QDateTime>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzEnvironment(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QDateTime> time = InstagramAPI::parseTimestamp(text);
    if (!time)
        return 0;
    FUZZ_CHECK(time->isValid() && time->timeSpec() == Qt::UTC);
    // What it accepted, written back in UTC, reads as the same moment.
    const std::optional<QDateTime> again =
        InstagramAPI::parseTimestamp(time->toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")));
    FUZZ_CHECK(!again || *again == *time);
    return 0;
}
