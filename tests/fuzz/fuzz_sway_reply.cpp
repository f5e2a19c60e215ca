// sway's replies as they come off its socket: GET_WORKSPACES's, then GET_OUTPUTS's, then
// RUN_COMMAND's, each a header and its JSON.
#include "FuzzEnvironment.h"
#include "panel/Sway.h"

#include <cstring>

namespace {

// The next reply to `type` out of `stream`, as the socket reader takes it: a header, then as many
// bytes as it announces (a reply cut short never completes).
std::optional<QJsonDocument> nextReply(QByteArrayView& stream, Sway::Message type)
{
    if (stream.size() < Sway::kHeaderSize)
        return std::nullopt;
    const std::optional<quint32> length = Sway::replyLength(stream.first(Sway::kHeaderSize), type);
    stream = stream.sliced(Sway::kHeaderSize);
    if (!length || stream.size() < qsizetype(*length))
        return std::nullopt;
    const QByteArray payload = stream.first(qsizetype(*length)).toByteArray();
    stream = stream.sliced(qsizetype(*length));
    return Sway::replyDocument(payload);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzEnvironment(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArrayView stream(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QJsonDocument> workspaces = nextReply(stream, Sway::GetWorkspaces);
    const std::optional<QJsonDocument> outputs = nextReply(stream, Sway::GetOutputs);
    if (workspaces && outputs) {
        if (const std::optional<Sway::Area> area = Sway::areaFrom(*workspaces, *outputs)) {
            FUZZ_CHECK(area->output.isValid() && area->workspace.isValid());
            FUZZ_CHECK(area->output.contains(area->workspace));
        }
    }
    if (const std::optional<QJsonDocument> reply = nextReply(stream, Sway::RunCommand))
        Sway::commandDone(*reply);
    return 0;
}
