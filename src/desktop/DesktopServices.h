#pragma once

#include <QUrl>

#include <functional>
#include <optional>

// The few desktop operations the shell and the views call, all on the main thread. The URL opener
// is the one piece tests replace, so nothing under test ever starts a real browser.
namespace DesktopServices {

using UrlOpener = std::function<bool(const QUrl&)>;

// Opens the URL in the user's default browser; false when no handler took it.
bool openUrl(const QUrl& url);

// Whether a post's link may go to the browser: https on instagram.com or one of its subdomains,
// default port, no user name. The link comes from the server, so nothing else is handed on.
bool isPostLink(const QUrl& url);
// Opens a post's link when isPostLink allows it; anything else is logged and dropped (false).
bool openPostLink(const QUrl& url);

// Milliseconds since a URL last went to the browser (or the replaced opener); none before.
std::optional<qint64> sinceUrlOpened();

// Replaces how URLs are opened; an empty function restores the default browser.
void setUrlOpener(UrlOpener opener);

// Ends the event loop in order (the application then returns from exec with status 0).
void quit();

} // namespace DesktopServices
