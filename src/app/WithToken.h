#pragma once

#include "store/StoredToken.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <optional>

// `tallywick --with-token`: stores the token read from standard input (never from an argument,
// where the process list would show it); empty input signs out. Returns the exit status.
int runWithToken(QIODevice& input);

// What the input says: the token (empty: sign out), or why it is refused.
using TokenInput = StoredToken::Parsed;
TokenInput readTokenInput(const QByteArray& bytes);
