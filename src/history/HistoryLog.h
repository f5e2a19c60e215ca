#pragma once

#include <QLoggingCategory>

// tallywick.history: the history file, momentum and breakout notifications.
Q_DECLARE_LOGGING_CATEGORY(lcHistory)
