#include "app/Platform.h"

namespace Platform {

std::optional<QByteArray> choose(LaunchMode::Kind kind, const QProcessEnvironment& environment)
{
    if (kind != LaunchMode::Kind::instance)
        return QByteArrayLiteral("offscreen");
    if (environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        return std::nullopt;
    const bool x11 = !environment.value(QStringLiteral("DISPLAY")).isEmpty();
    const bool wayland = !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
    if (!x11 && !wayland)
        return QByteArrayLiteral("offscreen");
    if (wayland && x11)
        return QByteArrayLiteral("xcb");
    return std::nullopt;
}

} // namespace Platform
