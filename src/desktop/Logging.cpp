#include "desktop/Logging.h"

Q_LOGGING_CATEGORY(lcApp, "tallywick.app")
Q_LOGGING_CATEGORY(lcStore, "tallywick.store")
Q_LOGGING_CATEGORY(lcKeychain, "tallywick.keychain")
Q_LOGGING_CATEGORY(lcSignIn, "tallywick.signin")
