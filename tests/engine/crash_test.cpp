// A game killed at any moment keeps every flush that had completed: the store it leaves passes
// SQLite's integrity check and holds at least the balance of the last flush the log reported.
#include <gtest/gtest.h>

#include "tests/support/GameProcess.h"
#include "tests/support/StoreFile.h"
#include "tests/support/TempDir.h"
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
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
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using testing_support::BackgroundGame;

namespace fs = std::filesystem;

using testing_support::CloseDb;
using testing_support::lookInside;
using testing_support::StoreFile;

struct LastFlush {
    long long count = -1;  // -1: no flush was logged
    long long unlock = 0;
    int seen = 0;          // complete flush lines
};

// The last complete "flush N unlock B" line; a line cut short by the kill is ignored.
LastFlush lastFlush(const fs::path& log) {
    std::ifstream in(log);
    LastFlush last;
    for (std::string line; std::getline(in, line);) {
        long long n = 0, b = 0;
        char tail = 0;
        if (std::sscanf(line.c_str(), "flush %lld unlock %lld%c", &n, &b, &tail) == 2) last = {n, b, last.seen + 1};
    }
    return last;
}


void sleepMs(int ms) {
    timespec t{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}


TEST(CrashTest, KilledAtRandomMomentsKeepsEveryCompletedFlush) {
    constexpr int trials = 32;
    constexpr unsigned seed = 9041;
    testing_support::TempDir dir("crash");
    ASSERT_FALSE(dir.path().empty());
    const fs::path store = dir.path() / "progress.db";
    const fs::path log = dir.path() / "log.txt";
    std::mt19937 rng(seed);
    // The kill waits for a random number of logged flushes (none: a kill in start-up), then a
    // random moment more, so it lands in play whatever the speed of the build.
    std::uniform_int_distribution<int> flushesFirst(0, 4);
    std::uniform_int_distribution<int> delayMs(0, 400);

    int killed = 0, survived = 0, withFlush = 0;
    long long lowest = -1, highest = -1, previous = 0;
    for (int trial = 0; trial < trials; ++trial) {
        const int waitFlushes = flushesFirst(rng);
        const int delay = delayMs(rng);
        // A kill before the log is open must not leave the last run's lines to be read as this one's.
        fs::remove(log);
        std::vector<std::string> args{"--headless", "--autopilot", "--scene", "1", "--seconds", "1000000", "--store"};
        args.push_back(store.string());
        args.emplace_back("--seed");
        args.push_back(std::to_string(trial + 1));
        args.emplace_back("--log");
        args.push_back(log.string());
        BackgroundGame game(args);
        ASSERT_GT(game.pid(), 0) << std::strerror(errno);
        while (waitFlushes > 0 && lastFlush(log).seen < waitFlushes && game.running()) sleepMs(2);
        sleepMs(delay);
        game.send(SIGKILL);
        const testing_support::Finished end = game.finish();
        const bool byKill = !end.exited && end.signal == SIGKILL;
        killed += byKill;
        EXPECT_TRUE(byKill) << "trial " << trial << ": the game ended by itself, exit " << end.code;

        const LastFlush logged = lastFlush(log);
        const StoreFile now = lookInside(store);
        const long long held = now.unlock.value_or(0);
        bool ok = true;
        if (logged.count >= 0 || fs::exists(store)) {
            ok = now.opened && now.integrity == "ok" && held >= logged.unlock && held >= previous;
            EXPECT_TRUE(now.opened) << "trial " << trial;
            EXPECT_EQ(now.integrity, "ok") << "trial " << trial;
            EXPECT_GE(held, logged.unlock) << "trial " << trial << ": flush " << logged.count << " had written it";
            EXPECT_GE(held, previous) << "trial " << trial << ": an earlier run's progress went missing";
        }
        if (logged.count >= 0) ++withFlush;
        if (now.opened) {
            lowest = lowest < 0 ? held : std::min(lowest, held);
            highest = std::max(highest, held);
            previous = held;
        }
        survived += ok;
        std::printf("trial %2d: killed %3d ms after %d flushes, last logged flush %lld unlock %lld, store unlock %lld, integrity %s\n",
                    trial, delay, waitFlushes, logged.count, logged.unlock, held, now.integrity.empty() ? "-" : now.integrity.c_str());
    }
    // The game never had to move the store aside as damaged.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".broken"), std::string::npos) << entry.path();
    std::printf("trials %d (seed %u), kills %d, kills survived %d, kills after a logged flush %d, balance %lld..%lld\n",
                trials, seed, killed, survived, withFlush, lowest, highest);
    EXPECT_EQ(survived, trials);
    EXPECT_GT(withFlush, trials / 2) << "too few kills landed in play to say much";
    EXPECT_GT(highest, lowest) << "progress should accumulate over the runs";
}

}  // namespace
