// The thumbnail decoder path: any downloaded body through shrink().
#include "FuzzEnvironment.h"
#include "thumbnails/Thumbnails.h"

#include <QImage>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzEnvironment(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<QByteArray> jpeg =
        Thumbnails::shrink(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!jpeg)
        return 0;
    const QImage image = QImage::fromData(*jpeg, "JPEG");
    FUZZ_CHECK(!image.isNull() && image.width() <= 360 && image.height() <= 360);
    return 0;
}
