// A token as `tallywick --with-token` reads it from standard input, and as a renewal brings it.
#include "FuzzEnvironment.h"
#include "store/StoredToken.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzEnvironment(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const StoredToken::Parsed input =
        StoredToken::parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    // Either a token (empty: sign out) or a reason, never both.
    FUZZ_CHECK(input.token.has_value() != !input.refusal.isEmpty());
    if (input.token) {
        FUZZ_CHECK(*input.token == input.token->trimmed());
        FUZZ_CHECK(!input.token->contains(QLatin1Char('\n')) && !input.token->contains(QLatin1Char('\r')) &&
                   !input.token->contains(QChar(0)));
    }
    return 0;
}
