#pragma once

// Asking openMSX whether a machine can run here (`openmsx -machine NAME -testconfig`), several at
// once, and keeping the answers until the system ROM folders change.

#include "machines/machine_file.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fern::machines {

/// openMSX's answer for one machine.
struct Answer {
    bool canRun = false;
    std::string reason; ///< when it cannot: openMSX's own words, one line
};

/// The answers kept in the emulator folder, with the state of the folders they hold for.
struct KeptAnswers {
    std::string fingerprint;
    std::map<std::string, Answer> answers;
};

/// The answers file's name in the emulator folder.
inline constexpr const char* AnswersFileName = "machines-tested.txt";
/// The answer, in the same file, to whether openMSX finds the FM-PAC's ROM: a name with a '/',
/// which no machine file's can have.
inline constexpr const char* FmPacAnswerName = "ext/fmpac";

/// A digest of the names, sizes and times of the files under the system ROM folders, the machine
/// folders and of the openMSX program `program`: the kept answers hold while it stays the same.
/// Walks at most a bounded number of entries; links to folders are not followed.
std::string currentFingerprint(const std::string& program);

/// The kept answers at `path` when they are there, readable and for `fingerprint`.
std::optional<KeptAnswers> readAnswers(const std::string& path, const std::string& fingerprint);
/// Adds `answers` to those kept at `path` (the others dropped when their fingerprint differs) and
/// writes them whole to a new file renamed over the old, under a lock: two launchers testing at
/// once lose nothing. Returns false when the file could not be written.
bool keepAnswers(const std::string& path, const std::string& fingerprint, const std::map<std::string, Answer>& answers);

/// How openMSX is asked.
struct TestRun {
    std::string program;                 ///< openMSX; empty when it is not installed
    int parallel = 4;                    ///< how many at once
    std::chrono::milliseconds perMachine{5000}; ///< a machine's test that takes longer is ended
    /// No test starts after this moment (those left get no answer); none: all are tested.
    std::optional<std::chrono::steady_clock::time_point> startBefore;
    const std::atomic<bool>* cancel = nullptr; ///< set: running tests are ended, no more start
};

/// How many machines are tested at once: an openMSX spends half its test waiting on files, so
/// twice the processor's cores, at least four (bench/machine_tests: 19 s against 23 s for two).
int testsAtOnce();

/// Tests `names`; `onAnswer` hears each answer as it comes (from the calling thread). Returns the
/// answers it got.
std::map<std::string, Answer> testMachines(const std::vector<std::string>& names, const TestRun& run,
                                           const std::function<void(const std::string&, const Answer&)>& onAnswer = {});

/// Makes an empty openMSX settings file in $TMPDIR (else /tmp) for one run of openMSX, which
/// saves its settings on its way out whatever it is told: neither the player's file nor another
/// run's is written. Its path, which the caller removes, or empty when it could not be made.
std::string scratchSettings();

/// The reason openMSX gives in `output`: its "Fatal error:" lines joined, else its last line.
std::string reasonOf(const std::string& output);

/// The machine with a drive to take for a disk game when `chosen` has none: among the machines
/// that `answers` say can run, its own generation's first, else the nearest generation above;
/// the player's own machines first, then those with `chosen`'s keyboard, then by name.
std::optional<std::string> driveMachineFor(const MachineFile& chosen, const std::vector<MachineFile>& machines,
                                           const std::map<std::string, Answer>& answers);

} // namespace fern::machines
