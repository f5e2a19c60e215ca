// One line on the single-instance socket, as any process of the same user may send it.
#include "FuzzEnvironment.h"
#include "desktop/SingleInstance.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzEnvironment(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray line(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<SingleInstance::Request> request = SingleInstance::parse(line);
    if (request && request->callbackUrl)
        FUZZ_CHECK(request->callbackUrl->isValid() && request->callbackUrl->scheme() == u"tallywick");
    return 0;
}
