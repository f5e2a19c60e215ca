#include "views/BundledFonts.h"

#include "base/Logging.h"

#include <QFontDatabase>
#include <QResource>

static void initFontResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace BundledFonts {

QStringList ensureLoaded()
{
    static const QStringList failed = [] {
        initFontResources();
        QStringList missing;
        for (const char* file : {":/fonts/NotoSans-Medium.ttf", ":/fonts/NotoSans-SemiBold.ttf"}) {
            const QString path = QString::fromLatin1(file);
            // Stored uncompressed (resources.qrc) and handed over without a copy: FreeType reads
            // the binary's own pages, and only the glyphs drawn become resident, where a file
            // read into the heap would keep all of both fonts (1 MB).
            const QResource resource(path);
            const QByteArray data =
                resource.compressionAlgorithm() == QResource::NoCompression
                    ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size())
                    : QByteArray();
            const int id = data.isEmpty() ? QFontDatabase::addApplicationFont(path)
                                          : QFontDatabase::addApplicationFontFromData(data);
            if (id < 0) {
                // The text still draws, in the nearest weight the system has.
                qCWarning(lcApp) << "cannot load the bundled font" << path;
                missing.append(path);
            }
        }
        return missing;
    }();
    return failed;
}

} // namespace BundledFonts
