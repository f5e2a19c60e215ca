// The sign-in callback URL and its fragment, as a browser hands it over.
#include "FuzzEnvironment.h"
#include "graph/APIError.h"
#include "signin/SignIn.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzEnvironment(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QUrl url(text, QUrl::StrictMode);
    // With no sign-in waiting, a delivered callback must be ignored.
    SignIn::deliverCallback(url);
    for (const QString& state : {QStringLiteral("s7Xk2"), QString()}) {
        try {
            const SignIn::Result result = SignIn::readCallback(url, state);
            FUZZ_CHECK(!state.isEmpty() && !result.token.isEmpty());
            FUZZ_CHECK(!result.userID || !result.userID->isEmpty());
        } catch (const APIError&) {
        }
    }
    return 0;
}
