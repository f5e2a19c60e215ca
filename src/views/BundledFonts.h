#pragma once

#include <QStringList>

// The Noto Sans weights the panel draws with that Debian's fonts-noto-core lacks (Medium and
// SemiBold), built into the binary so that the 300 MB of fonts-noto-extra are not needed.
namespace BundledFonts {

// Registers them with the application's font database once; later calls do nothing. Needs a
// QGuiApplication. The font files that would not load, by resource path (none when all did).
QStringList ensureLoaded();

} // namespace BundledFonts
