#pragma once

#include <QIODevice>

// `tallywick --with-token`: stores the token read from standard input (never from an argument,
// where the process list would show it); empty input signs out. Returns the exit status.
int runWithToken(QIODevice& input);
