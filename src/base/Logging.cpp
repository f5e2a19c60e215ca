#include "base/Logging.h"

// Debug lines only when QT_LOGGING_RULES asks for them.
Q_LOGGING_CATEGORY(lcApp, "tallywick.app", QtInfoMsg)
Q_LOGGING_CATEGORY(lcStore, "tallywick.store", QtInfoMsg)
Q_LOGGING_CATEGORY(lcKeychain, "tallywick.keychain", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSignIn, "tallywick.signin", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHistory, "tallywick.history", QtInfoMsg)
