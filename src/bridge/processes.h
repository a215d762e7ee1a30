#pragma once

#include <string>
#include <vector>

namespace fern::bridge {

/// How a program that ran to its end ended, and what it printed on stdout and stderr together.
struct Finished {
    int status = -1; ///< its exit status; -1 when it could not start or was ended by a signal
    std::string output;
};

/// Runs `program` with `arguments` to its end, stdin from /dev/null, collecting its output.
Finished runCollecting(const std::string& program, const std::vector<std::string>& arguments);

/// Runs `program` with `arguments` to its end with this process's stdout and stderr; a SIGTERM,
/// SIGINT or SIGHUP meant for us is handed on to it, so we always see it end. Returns its exit
/// status (128 + the signal when a signal ended it), or throws std::runtime_error when it could
/// not start.
int runForwardingSignals(const std::string& program, const std::vector<std::string>& arguments);

/// Replaces this process with `program`; returns only when that failed, with the reason.
std::string replaceProcess(const std::string& program, const std::vector<std::string>& arguments);

} // namespace fern::bridge
