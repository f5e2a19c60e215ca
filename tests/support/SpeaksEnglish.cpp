// Linked into every suite: the suites read the English texts, plural forms included, whatever
// language the machine running them speaks.
#include "base/Translations.h"

#include <QCoreApplication>

namespace {

void speakEnglish()
{
    Translations::apply(QStringLiteral("en"));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(speakEnglish)
