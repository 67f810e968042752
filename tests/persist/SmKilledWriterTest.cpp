#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "SaveTestSupport.h"
#include "persist/sm.h"
#include "platform/core/Log.h"

extern char** environ;

namespace pb {
namespace {

// A writer process saving in a loop, whose stdout (one line per finished save) we read.
class Writer {
  public:
    Writer(const std::filesystem::path& folder, int first, int count) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        std::string program = PB_TEST_BINARY_DIR "/tests/sm_writer";
        std::string a1 = folder.string(), a2 = std::to_string(first), a3 = std::to_string(count);
        char* argv[] = {program.data(), a1.data(), a2.data(), a3.data(), nullptr};
        if (::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        out_ = fds[0];
    }
    ~Writer() {
        Kill();
        if (out_ >= 0) ::close(out_);
    }
    bool started() const { return pid_ > 0 && out_ >= 0; }

    /// Reads acknowledgements until `n` have arrived or the child has ended; false on a 10 s stall.
    bool WaitForAcks(int n) {
        while (acks_ < n) {
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, 10000) <= 0) return false;
            if (!ReadSome()) return true;  // the child finished its records
        }
        return true;
    }
    /// SIGKILL, reap, then collect what the child acknowledged before it died.
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        while (ReadSome()) {
        }
    }
    int acks() const { return acks_; }
    int lastAcked() const { return last_; }

  private:
    bool ReadSome() {
        char buf[256];
        ssize_t n = ::read(out_, buf, sizeof buf);
        if (n <= 0) return false;
        for (ssize_t i = 0; i < n; ++i) {
            if (buf[i] == '\n') {
                last_ = std::stoi(line_);
                line_.clear();
                ++acks_;
            } else {
                line_ += buf[i];
            }
        }
        return true;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int acks_ = 0;
    int last_ = -1;
    std::string line_;
};

// The writer is killed at random moments, often in the middle of a save. Whatever the moment, the
// file afterwards must be exactly one of the records written, and the newest acknowledged one or
// the one being written when the kill came, never a mix and never a damaged file.
TEST(SmKilledWriterTest, FileAlwaysHoldsAWholeRecord) {
    test::ScratchDataFolder folder;
    std::mt19937 rng(20261223);
    constexpr int kRounds = 12;
    constexpr int kPerRound = 25;  // at most 300 saves in all
    int previous = -1;             // the record the file held before the round (-1: no file)
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int first = round * 1000;
        Writer writer(folder.path(), first, kPerRound);
        ASSERT_TRUE(writer.started());
        ASSERT_TRUE(writer.WaitForAcks(std::uniform_int_distribution<int>(0, 10)(rng)));
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 400)(rng)));
        writer.Kill();

        EXPECT_TRUE(test::FilesContaining(folder.path(), ".damaged-").empty());
        if (!std::filesystem::exists(sm::Path())) {
            // Killed before its first save ever finished: still no file at all.
            EXPECT_EQ(previous, -1);
            EXPECT_EQ(writer.acks(), 0);
            continue;
        }
        Log::Clear();
        const Entries e = sm::Load();
        ASSERT_TRUE(Log::All().empty()) << Log::All().front();
        const int i = e.MoneyBank;
        if (writer.acks() == 0)
            EXPECT_TRUE(i == previous || i == first) << i;
        else
            EXPECT_TRUE(i == writer.lastAcked() || i == writer.lastAcked() + 1)
                << i << " after " << writer.lastAcked();
        EXPECT_TRUE(test::SameRecord(e, test::WriterRecord(i)));
        previous = i;
    }
}

}  // namespace
}  // namespace pb
