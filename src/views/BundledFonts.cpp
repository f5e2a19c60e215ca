#include "views/BundledFonts.h"

#include "base/Logging.h"

#include <QFontDatabase>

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
            if (QFontDatabase::addApplicationFont(path) < 0) {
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
