#include "desktop/DesktopServices.h"

#include <QCoreApplication>
#include <QDesktopServices>

namespace {

DesktopServices::UrlOpener& opener()
{
    static DesktopServices::UrlOpener current;
    return current;
}

} // namespace

namespace DesktopServices {

bool openUrl(const QUrl& url)
{
    if (const UrlOpener& replaced = opener())
        return replaced(url);
    return QDesktopServices::openUrl(url);
}

void setUrlOpener(UrlOpener replacement)
{
    opener() = std::move(replacement);
}

void quit()
{
    QCoreApplication::quit();
}

} // namespace DesktopServices
