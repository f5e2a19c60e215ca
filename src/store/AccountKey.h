#pragma once

#include "graph/IGAccount.h"

#include <QString>

// Which account the history's rows belong to: the Graph API id, or the user name where the
// Instagram root answers for "me".
QString accountKey(const IGAccount& account);
