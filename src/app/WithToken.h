#pragma once

#include "store/StoredToken.h"

#include <QByteArray>
#include <QString>

#include <optional>

// `tallywick --with-token`: stores the token read from standard input (never from an argument,
// where the process list would show it); empty input signs out.

// What the input says: the token (empty: sign out), or why it is refused.
using TokenInput = StoredToken::Parsed;
TokenInput readTokenInput(const QByteArray& bytes);

// Reads the descriptor to its end. A read that fails is refused, never taken for empty input:
// that would sign out. Call it before anything else may open a file, so that a closed standard
// input is not some other file by then.
TokenInput readTokenFrom(int fd);

// Stores the token or signs out, and says so; returns the exit status.
int runWithToken(const TokenInput& input);
