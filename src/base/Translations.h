#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// The catalogues built into the binary (":/i18n/tallywick_<lang>.qm") and which of them speaks.
// English is the source language; its own catalogue holds only its plural forms.
namespace Translations {

// The languages there are catalogues for, as Qt locale names ("de", "pt_BR"), English first.
QStringList shipped();

// Speaks `choice` (one of shipped() or pseudoLanguage), or the first of the system's UI languages that is
// shipped when `choice` is empty or unknown, English when none is. The default locale follows, so counts and
// dates read in the same language as the words; every widget then gets a LanguageChange.
void apply(const QString& choice);

// Not shipped, for looking at the views: every text in accented letters and 40 % longer, its
// placeholders and plural forms kept ("Ŝéţţîñĝš ·······").
inline constexpr char pseudoLanguage[] = "en_XA";

// The language apply() chose last ("en" before any).
QString current();

// The shipped language an HTTP Accept-Language header prefers ("en" when it names none of them).
QString fromAcceptLanguage(QByteArrayView header);

// `source` in `language` without touching what the process speaks, for a server that answers each
// request in the language it asks for. Falls back to English, then to the source text.
QString translate(const QString& language, const char* context, const char* source,
                  const char* disambiguation = nullptr, int n = -1);

} // namespace Translations
