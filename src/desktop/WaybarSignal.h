#pragma once

#include <QProcessEnvironment>

#include <optional>

// Waybar runs a module's command again when it gets SIGRTMIN+N, N being the module's "signal".
// Users who want the number to follow each refresh at once set TALLYWICK_WAYBAR_SIGNAL=N.
namespace WaybarSignal {

// N when TALLYWICK_WAYBAR_SIGNAL names a real-time signal; none when it is unset, and none with a
// warning when it holds anything else.
std::optional<int> fromEnvironment(const QProcessEnvironment& environment);

// Sends SIGRTMIN+offset to every process of this user that runs a waybar program; how many got it.
int send(int offset);

} // namespace WaybarSignal
