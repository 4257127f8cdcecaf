// A short soak: the autopilot plays on from level 1 for two game minutes in a child process that
// exits cleanly with no sanitizer report (in the sanitizer build the child carries them too).
// Resident memory is printed, not judged: tools/soak.sh makes the long runs that judge it.
#include <gtest/gtest.h>

#include "tests/support/GameProcess.h"
#include "tests/support/TempDir.h"
#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

long residentKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;  // gone, or a zombie
}

TEST(SoakTest, TwoGameMinutesOfLevelsEndCleanly) {
    constexpr int gameSeconds = 120;
    const testing_support::TempDir dir("soak");
    ASSERT_FALSE(dir.path().empty());
    const std::string store = (dir / "progress.db").string();
    testing_support::BackgroundGame game({"--headless", "--autopilot", "--scene", "1", "--seconds", std::to_string(gameSeconds),
                                          "--store", store, "--seed", "5"},
                                         {}, {}, dir / "err.txt");
    ASSERT_GT(game.pid(), 0) << std::strerror(errno);
    std::vector<long> samples;
    for (;;) {
        if (const long kb = residentKb(game.pid()); kb > 0) samples.push_back(kb);
        if (!game.running()) break;
        timespec t{0, 50 * 1000000L};
        nanosleep(&t, nullptr);
    }
    const testing_support::Finished run = game.finish();
    const std::string& err = run.err;

    // The earliest samples catch the process still loading; a quarter in, the game is playing.
    const long start = samples.empty() ? -1 : samples[samples.size() / 4];
    const long end = samples.empty() ? -1 : samples.back();
    const long peak = samples.empty() ? -1 : *std::max_element(samples.begin(), samples.end());
    std::printf("soak: %d game seconds from level 1, exit %s %d, VmRSS a quarter in %ld kB, at the end %ld kB, peak %ld kB "
                "(%zu samples)\n",
                gameSeconds, run.exited ? "code" : "signal", run.exited ? run.code : run.signal,
                start, end, peak, samples.size());
    EXPECT_TRUE(run.exited && run.code == 0) << err;
    EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << err;
    EXPECT_EQ(err.find("runtime error:"), std::string::npos) << err;
}

}  // namespace
