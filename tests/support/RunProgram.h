#pragma once
#include <string>
#include <vector>

namespace pb::test {

/// What a program started by a test wrote and how it ended.
struct ProgramRun {
    int exitCode = -1;               ///< -1 when it could not be started
    std::vector<std::string> lines;  ///< its standard output and error, line by line (with the newline)
};

/// Runs the shell command `command` (its standard error joined to its output) to its end.
ProgramRun RunProgram(const std::string& command);

}  // namespace pb::test
