#pragma once

#include <QString>

// Counts for the plural forms of translated texts (tr()'s n).
namespace Plurals {

// The count a plural form is picked by: the size of the count where it fits an int, else one above
// a million with the same last six digits (the digits plural rules look at).
int count(qint64 n);

// A "%1 like(s)" source text, read in English without a catalogue: "like" for one, "likes" for the
// rest. A translated text has no "(s)" and goes through as it is.
QString english(QString text, qint64 n);

} // namespace Plurals
