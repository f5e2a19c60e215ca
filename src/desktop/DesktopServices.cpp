#include "desktop/DesktopServices.h"

#include "base/Clock.h"
#include "base/Logging.h"

#include <QCoreApplication>
#include <QDesktopServices>

namespace {

DesktopServices::UrlOpener& opener()
{
    static DesktopServices::UrlOpener current;
    return current;
}

Clock::Stopwatch& lastOpened()
{
    static Clock::Stopwatch timer;
    return timer;
}

} // namespace

namespace DesktopServices {

bool openUrl(const QUrl& url)
{
    lastOpened().start();
    if (const UrlOpener& replaced = opener())
        return replaced(url);
    return QDesktopServices::openUrl(url);
}

bool isPostLink(const QUrl& url)
{
    if (!url.isValid() || url.scheme() != u"https" || !url.userInfo().isEmpty())
        return false;
    if (url.port() != -1 && url.port() != 443)
        return false;
    // The ASCII form, so a look-alike written in other scripts cannot pass for the real name.
    const QString host = url.host(QUrl::FullyEncoded);
    return host == u"instagram.com" || host.endsWith(QLatin1String(".instagram.com"));
}

bool openPostLink(const QUrl& url)
{
    if (!isPostLink(url)) {
        // Scheme and host only, cut short: the rest is the server's to fill.
        qCWarning(lcApp).noquote() << "Not opening a post link outside https://instagram.com:"
                                   << url.scheme().left(32) + QStringLiteral("://") +
                                          url.host(QUrl::FullyEncoded).left(100);
        return false;
    }
    return openUrl(url);
}

std::optional<qint64> sinceUrlOpened()
{
    return lastOpened().elapsed();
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
