/*
 * Runs a shell command through popen, collects its joined output as lines and turns the wait
 * status into an exit code.
 */
#include "support/RunProgram.h"

#include <array>
#include <cstdio>
#include <memory>
#include <sys/wait.h>

namespace pb::test {

ProgramRun RunProgram(const std::string& command) {
    ProgramRun run;
    const std::string cmd = command + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    if (!pipe) return run;
    std::array<char, 4096> buf;
    while (fgets(buf.data(), buf.size(), pipe.get()))
        run.lines.emplace_back(buf.data());
    // Releasing the pointer first keeps its deleter from closing the pipe again.
    const int status = pclose(pipe.release());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace pb::test
