// A request head as any client on the network sends it to the sign-in relay, read within the
// listener's bounds, and what the relay answers to it.
#include "FuzzEnvironment.h"
#include "relay/HttpListener.h"
#include "relay/Relay.h"

#include <QCoro/QCoroTask>

namespace {

bool isClean(const QByteArray& field)
{
    return !field.contains('\r') && !field.contains('\n') && !field.contains('\0');
}

void checkAnswer(const HttpListener::Answer& answer)
{
    for (const auto& [name, value] : answer.headers)
        FUZZ_CHECK(isClean(name) && isClean(value));
    FUZZ_CHECK(HttpListener::head(answer).endsWith("\r\n\r\n"));
}

RelayConfig config()
{
    RelayConfig config;
    config.appId = QStringLiteral("1234567890");
    config.appSecret = QStringLiteral("fuzz-secret");
    config.publicUrl = QUrl(QStringLiteral("https://relay.example.org"));
    config.stateKey = "fuzz-state-key-fuzz-state-key-fuzz-state-key";
    // Never reached (no input carries a state signed with the key), and closed if it were.
    config.tokenUrl = QUrl(QStringLiteral("http://127.0.0.1:9/oauth/access_token"));
    config.graphUrl = QUrl(QStringLiteral("http://127.0.0.1:9"));
    return config;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzEnvironment(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    HttpListener::Limits tight;
    tight.maxHeadBytes = 256;
    tight.maxHeaders = 4;
    for (const HttpListener::Limits& limits : {HttpListener::Limits{}, tight}) {
        // The listener never holds more than this of a head.
        const QByteArray received = bytes.left(limits.maxHeadBytes + 4);
        const HttpListener::Head head = HttpListener::parse(received, limits);
        switch (head.kind) {
        case HttpListener::Head::Kind::Incomplete:
            FUZZ_CHECK(received.size() <= limits.maxHeadBytes);
            FUZZ_CHECK(!received.contains("\r\n\r\n"));
            break;
        case HttpListener::Head::Kind::Refused:
            FUZZ_CHECK(head.refusal.status >= 400 && head.refusal.status < 500);
            checkAnswer(head.refusal);
            break;
        case HttpListener::Head::Kind::Request: {
            FUZZ_CHECK(head.request.method == "GET" || head.request.method == "HEAD");
            FUZZ_CHECK(head.request.url.isValid() && head.request.url.isRelative());
            FUZZ_CHECK(head.request.url.host().isEmpty());
            Relay relay(config());
            const HttpListener::Answer answer = QCoro::waitFor(relay.handle(head.request));
            checkAnswer(answer);
            // Only /login redirects, and only to Instagram's authorisation.
            for (const auto& [name, value] : answer.headers) {
                if (name == "Location")
                    FUZZ_CHECK(QUrl(QString::fromLatin1(value)).host() == u"www.instagram.com");
            }
            FUZZ_CHECK(!answer.body.contains("fuzz-secret"));
            break;
        }
        }
    }
    return 0;
}
