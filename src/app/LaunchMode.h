#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// What one start of the program does, decided from its argument list (program path first).
struct LaunchMode {
    enum class Kind {
        instance,  // become the running instance, or hand the request to the one already running
        snapshot,  // render the panel to a PNG and exit; never hands off
        withToken, // its own process; never hands off
        headline,  // print the headline number from the last snapshot for a status bar; never hands off
        help,      // "--help" or "-h": print the usage and exit
        version,   // "--version": print the version and exit
        history,   // "--export csv|json [--since DATE]": print the kept numbers; never hands off
        misuse,    // an option it does not know: the usage goes to stderr, status 2
    };

    Kind kind = Kind::instance;
    // Snapshot: index of the first "--snapshot", and the argument after it.
    qsizetype snapshotIndex = -1;
    QString snapshotPath;
    // Snapshot: "trials" / "collapsed" / "history" anywhere in the list, the path and program path
    // included.
    bool trials = false;
    bool collapsed = false;
    bool history = false; // the history page of the hero's post, over a made-up history
    // Headline: "--json" anywhere after the program path, for waybar.
    bool json = false;
    // History: the format ("csv" or "json") and the first moment wanted, if given.
    QString exportFormat;
    std::optional<QDateTime> exportSince;
    // Misuse: the first argument that is no option of ours.
    QString unknownOption;
    // Instance: the first tallywick: URL among the arguments, a sign-in callback. Without one the
    // running instance is asked to toggle its panel.
    std::optional<QUrl> callbackUrl;

    static LaunchMode fromArguments(const QStringList& arguments);
    // Whether an argument may carry a sign-in callback, and with it a token.
    static bool isCallbackArgument(const QString& argument);
    // What "--help" prints.
    static QString usage();
};
