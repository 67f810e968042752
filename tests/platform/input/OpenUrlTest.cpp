/*
 * Checks which links may be handed to the system's opener program, how that program is called and
 * how failures are logged. OpenURL starts the opener as a child process and returns without
 * waiting for it; ReapOpeners later collects finished children and logs a bad exit. The tests swap
 * in harmless programs or a small script for the real opener, and wait for the children before
 * they read results.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

// Collects finished openers, polling a bounded number of times (the children are tiny programs).
void WaitForOpeners() {
    // At most 2000 rounds with 5 ms of sleep, about ten seconds. It also returns when the time is
    // up with children still pending, so a hung opener fails the checks that follow instead of
    // hanging the run.
    for (int i = 0; i < 2000 && Application::pendingOpeners() > 0; ++i) {
        Application::ReapOpeners();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

class OpenUrlTest : public ::testing::Test {
  protected:
    // Never start the real opener from a test.
    OpenUrlTest() { Application::SetUrlOpenerForTests("true"); }
    // Children are collected while the test's world still exists, because members are destroyed
    // after this body.
    ~OpenUrlTest() override {
        WaitForOpeners();
        Application::SetUrlOpenerForTests("");
    }
    test::TestWorld world_;
};

TEST_F(OpenUrlTest, OnlyPlainWebAndMailLinksAreAccepted) {
    for (const char* good : {"https://example.org/privacy", "http://example.org",
                             "HTTPS://EXAMPLE.ORG/a?b=c&d=e", "mailto:someone@example.org"}) {
        EXPECT_TRUE(Application::IsOpenableUrl(good)) << good;
    }
    // Among these are a leading dash that an opener could read as an option, a scheme with nothing
    // after it, spaces and control characters, and httpsx, which a loose prefix test would let
    // through.
    for (const char* bad : {"", "-https://example.org", "--help", "file:///etc/passwd", "javascript:alert(1)",
                            "ftp://example.org", "example.org", "https://", "mailto:", " https://example.org",
                            "https://example.org/a b", "https://example.org/\n--x", "https://exa\tmple.org",
                            "httpsx://example.org", "/usr/bin/xterm"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Application::IsOpenableUrl(bad));
        // Cleared on each round so that the count of one belongs to this link's refusal alone.
        Log::Clear();
        EXPECT_FALSE(Application::OpenURL(bad));
        EXPECT_EQ(Log::All().size(), 1u) << "one line per refusal";
        EXPECT_EQ(Application::pendingOpeners(), 0) << "nothing was started";
    }
}

TEST_F(OpenUrlTest, TheLinkIsOneArgumentAndNeverGoesThroughAShell) {
    // A stand-in opener that writes how it was called: the argument count, then each argument on a line.
    const std::filesystem::path probe = world_.dataDir() / "probe-opener";
    // The temporary stream closes at the end of this statement. That matters because the script
    // must be complete, and no longer open for writing, when it is started. printf repeats its
    // format for each argument, giving one line apiece.
    std::ofstream(probe) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$PB_URL_PROBE_OUT\"\n";
    std::filesystem::permissions(probe, std::filesystem::perms::owner_all);
    const std::filesystem::path out = world_.dataDir() / "probe.txt";
    ::setenv("PB_URL_PROBE_OUT", out.c_str(), 1);
    Application::SetUrlOpenerForTests(probe.string());
    // Packed with characters a shell would act on. Were the link to pass through one, the argument
    // text would change or a file named pwned would appear.
    const std::string url = "https://example.org/?q=$(touch${IFS}pwned);echo|x'\"`id`&b=1";
    ASSERT_TRUE(Application::OpenURL(url));
    // The child writes the output file, so reading it before the child has ended could find it
    // absent or half written.
    WaitForOpeners();
    ::unsetenv("PB_URL_PROBE_OUT");
    std::ifstream in(out);
    const std::string seen((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(seen, "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "pwned"));
}

TEST_F(OpenUrlTest, FailuresAreReportedInOneLine) {
    Log::Clear();
    // A program that cannot be started is known at once, so the call itself returns false and the
    // log names the program.
    Application::SetUrlOpenerForTests("pb-no-such-opener-program");
    EXPECT_FALSE(Application::OpenURL("https://example.org"));
    ASSERT_EQ(Log::All().size(), 1u);
    EXPECT_NE(Log::All()[0].find("pb-no-such-opener-program"), std::string::npos) << Log::All()[0];

    // An opener that starts but fails is reported when it is collected, without blocking the call.
    Log::Clear();
    // The program starts properly, so OpenURL returns true; its exit status of 1 comes to light
    // only when the child is collected.
    Application::SetUrlOpenerForTests("false");
    EXPECT_TRUE(Application::OpenURL("https://example.org"));
    WaitForOpeners();
    ASSERT_EQ(Log::All().size(), 1u);
    EXPECT_NE(Log::All()[0].find("status 1"), std::string::npos) << Log::All()[0];
}

}  // namespace
}  // namespace pb
