#pragma once

#include <QLoggingCategory>

// The stderr logging categories, one per subsystem; "tallywick.*=true" in QT_LOGGING_RULES shows
// them all. The diagnostic log file is separate (DiagnosticLog).
Q_DECLARE_LOGGING_CATEGORY(lcApp)      // tallywick.app: entry, instance, panel, tray
Q_DECLARE_LOGGING_CATEGORY(lcStore)    // tallywick.store: refresh cycle, tokens, settings
Q_DECLARE_LOGGING_CATEGORY(lcKeychain) // tallywick.keychain: the Secret Service item
Q_DECLARE_LOGGING_CATEGORY(lcSignIn)   // tallywick.signin: web sign-in
Q_DECLARE_LOGGING_CATEGORY(lcHistory)  // tallywick.history: the history file, momentum, notifications
