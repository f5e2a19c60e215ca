/*
 * Defines the logging category that the history's warnings are written under.
 */
#include "history/HistoryLog.h"

Q_LOGGING_CATEGORY(lcHistory, "tallywick.history")
