// What the player is promised whatever the files hold: hostile stores never stop the game nor
// cost the only copy of its progress, scene names read from the store never become paths, and a
// replay gives the same run every time.
#include <gtest/gtest.h>

#include "tests/support/GameProcess.h"
#include "tests/support/Immutable.h"
#include "tests/support/StoreFile.h"
#include "tests/support/TempDir.h"
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/content/Content.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/store/ProgressStore.h"
#include "fuzz/ContentInput.h"

namespace {

namespace fs = std::filesystem;
using testing_support::BackgroundGame;
using testing_support::Finished;
using testing_support::readBytes;
using testing_support::runGame;
using testing_support::runInChild;
using testing_support::runProgram;
using testing_support::TempDir;
using testing_support::withSuffix;
using testing_support::writeBytes;




// A file-size limit stands in for a full disk: the write fails, the writer is not killed.
void fillTheDisk(rlim_t bytes) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit r{};
    getrlimit(RLIMIT_FSIZE, &r);
    r.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &r);
}

void roomOnTheDiskAgain() {
    rlimit r{};
    getrlimit(RLIMIT_FSIZE, &r);
    r.rlim_cur = r.rlim_max;
    setrlimit(RLIMIT_FSIZE, &r);
}


std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The number after "KEY=" in a summary line.
int summaryValue(const std::string& line, const std::string& key) {
    const auto at = line.find(" " + key + "=");
    if (at == std::string::npos) return -1;
    return std::atoi(line.c_str() + at + key.size() + 2);
}

using testing_support::CloseDb;
using testing_support::lookInside;
using testing_support::StoreFile;

void execSql(const fs::path& p, const std::string& sql) {
    sqlite3* raw = nullptr;
    sqlite3_open(p.c_str(), &raw);
    const std::unique_ptr<sqlite3, CloseDb> db(raw);
    ASSERT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
}

// Leaves a store file holding progress, its log folded in, as a finished run of the game does.
void storeProgress(const fs::path& p, int unlock, int extraEntries = 0) {
    auto s = engine::ProgressStore::open(p);
    ASSERT_TRUE(s->persistent());
    s->setInt("unlock", unlock);
    s->setString("sahnehafiza", "13pre");
    for (int i = 0; i < extraEntries; ++i) s->setString("note" + std::to_string(i), std::string(40, 'a' + i % 26));
}

// As a run killed after it committed: its commits still in the log, at least PAGES pages of
// them, none folded into the database file. The balance stays as it was.
void leaveLogOfKilledRun(const fs::path& p, int pages) {
    const fs::path log = withSuffix(p, "-wal"), dbCopy = withSuffix(p, ".copy"), logCopy = withSuffix(p, ".copy-wal");
    const std::uintmax_t size = 32 + static_cast<std::uintmax_t>(pages) * (24 + 4096);  // header, then frames
    {
        auto s = engine::ProgressStore::open(p);
        for (int i = 0; !fs::exists(log) || fs::file_size(log) < size; ++i) {
            s->setString("note" + std::to_string(i % 300), std::string(40, 'A' + i % 26));
            s->flush();
            ASSERT_TRUE(s->waitIdle());
        }
        fs::copy_file(p, dbCopy);
        fs::copy_file(log, logCopy);
    }
    fs::rename(dbCopy, p);
    fs::rename(logCopy, log);
}

std::string randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

// Root writes through permission bits; the immutable flag holds even for root.
std::optional<std::string> makeReadOnly(const fs::path& p) {
    if (geteuid() != 0) {
        fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        return std::nullopt;
    }
    return testing_support::setImmutable(p, true);
}


// ---------------------------------------------------------------------------------------------
// Damaged and hostile stores, each met by a real run of the game.

constexpr const char* kRunSeconds = "5";

std::vector<std::string> demoRun(const fs::path& store) {
    return {"--headless", "--scene", "demo", "--seconds", kRunSeconds, "--seed", "5", "--store", store.string()};
}

struct HostileStore {
    const char* name;
    // Puts the hostile thing at the store path; a text is a reason to skip the case.
    std::function<std::optional<std::string>(const fs::path& store)> prepare;
    int held;           // progress the run must still read: its balance is this plus a fresh run's
    enum class After {
        MovedAside,     // PATH.broken-1 is the original, byte for byte; PATH is a fresh, working store
        Untouched,      // whatever lies at PATH is as it was
        Holds,          // PATH passes its check and holds the progress plus what this run earned
    } after;
    const char* said;   // part of the line the store must print; empty: it has nothing to say
    rlim_t fileLimit = RLIM_INFINITY;  // a disk that fills up
};

TEST(HostileStoreTest, GameStartsKeepsProgressAndSaysSoOnce) {
    // A fresh store gives the balance one run earns by itself; the run is repeatable (see below).
    TempDir base;
    const Finished fresh = runGame(demoRun(base / "fresh.db"));
    ASSERT_TRUE(fresh.exited && fresh.code == 0) << fresh.out << fresh.err;
    ASSERT_EQ(linesOf(fresh.out).size(), 1u) << fresh.out;
    const int earned = summaryValue(fresh.out, "balance");
    ASSERT_GT(earned, 0) << "the demo earns nothing, so the balance proves nothing: " << fresh.out;

    const std::vector<HostileStore> cases = {
        {"zero-length file", [](const fs::path& p) { writeBytes(p, ""); return std::nullopt; },
         0, HostileStore::After::MovedAside, "moved it to"},
        {"random bytes", [](const fs::path& p) { writeBytes(p, randomBytes(12288, 1)); return std::nullopt; },
         0, HostileStore::After::MovedAside, "moved it to"},
        {"database with scrambled pages",
         [](const fs::path& p) {
             storeProgress(p, 777, 300);
             std::string bytes = readBytes(p);
             const std::string junk = randomBytes(bytes.size() - 4096, 2);
             bytes.replace(4096, junk.size(), junk);  // the header page stays, the rest is noise
             writeBytes(p, bytes);
             return std::nullopt;
         },
         0, HostileStore::After::MovedAside, "moved it to"},
        {"truncated database",
         [](const fs::path& p) {
             storeProgress(p, 777, 300);
             fs::resize_file(p, fs::file_size(p) * 3 / 5);
             return std::nullopt;
         },
         0, HostileStore::After::MovedAside, "moved it to"},
        {"directory where the file should be",
         [](const fs::path& p) {
             fs::create_directories(p);
             writeBytes(p / "keep.txt", "the player's");
             return std::nullopt;
         },
         0, HostileStore::After::Untouched, "playing on from memory"},
        {"read-only file",
         [](const fs::path& p) {
             storeProgress(p, 90);
             return makeReadOnly(p);
         },
         90, HostileStore::After::Untouched, "playing on from memory"},
        {"disk full from the start", [](const fs::path& p) { storeProgress(p, 500); return std::nullopt; },
         500, HostileStore::After::Untouched, "cannot save", 1},
        // The log's shared-memory index needs 32 KiB; a log of that size holds seven pages. The
        // log a killed run left already holds seven pages or more, so that the first commit would
        // fill it; the store folds it into the file as it opens, and the run's commits find room
        // in the log again: nothing to say, nothing lost.
        {"disk that fills up while playing",
         [](const fs::path& p) {
             storeProgress(p, 500, 300);
             leaveLogOfKilledRun(p, 7);
             return std::nullopt;
         },
         500, HostileStore::After::Holds, "", 32 * 1024},
        {"text entry where an integer is expected",
         [](const fs::path& p) {
             auto s = engine::ProgressStore::open(p);
             s->setString("unlock", "plenty");
             s->setString("inscore", "12x");
             return std::nullopt;
         },
         0, HostileStore::After::Holds, ""},
        {"integer row holding text",
         [](const fs::path& p) {
             storeProgress(p, 1);
             execSql(p, "UPDATE progress SET value = 'plenty' WHERE key = 'unlock'");
             return std::nullopt;
         },
         0, HostileStore::After::Holds, "dropped entry"},
    };

    int tried = 0, skipped = 0;
    for (const HostileStore& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path store = dir / "progress.db";
        if (auto skip = c.prepare(store)) {
            std::printf("[hostile store] %s: skipped, %s\n", c.name, skip->c_str());
            ++skipped;
            continue;
        }
        const bool isFile = fs::is_regular_file(store);
        const std::string before = isFile ? readBytes(store) : readBytes(store / "keep.txt");

        const rlim_t limit = c.fileLimit;
        const Finished run = runGame(demoRun(store), [limit] {
            if (limit != RLIM_INFINITY) fillTheDisk(limit);
        });
        ++tried;

        // The game starts and plays to the end, from what the store still holds.
        ASSERT_TRUE(run.exited) << "ended by signal " << run.signal << "\n" << run.err;
        EXPECT_EQ(run.code, 0) << run.err;
        const auto out = linesOf(run.out);
        ASSERT_EQ(out.size(), 1u) << run.out;
        EXPECT_EQ(summaryValue(out[0], "balance"), c.held + earned) << out[0];

        // One clear line naming the file; at most one more, when the run ends or recovers.
        const auto said = linesOf(run.err);
        if (*c.said) {
            ASSERT_GE(said.size(), 1u);
            EXPECT_LE(said.size(), 2u) << run.err;
            EXPECT_NE(said[0].find(c.said), std::string::npos) << said[0];
            EXPECT_NE(said[0].find(store.string()), std::string::npos) << said[0];
        } else {
            EXPECT_TRUE(said.empty()) << run.err;
        }

        const StoreFile now = lookInside(store);
        switch (c.after) {
        case HostileStore::After::MovedAside:
            EXPECT_EQ(readBytes(withSuffix(store, ".broken-1")), before);
            EXPECT_FALSE(fs::exists(withSuffix(store, ".broken-2")));
            EXPECT_EQ(now.integrity, "ok");
            EXPECT_EQ(now.unlock, earned);
            break;
        case HostileStore::After::Untouched:
            EXPECT_EQ(isFile ? readBytes(store) : readBytes(store / "keep.txt"), before);
            EXPECT_FALSE(fs::exists(withSuffix(store, ".broken-1")));
            if (isFile) {
                EXPECT_EQ(now.unlock, c.held);
            }
            break;
        case HostileStore::After::Holds:
            // The checkpoint at exit makes room in the log; the last flush then writes everything.
            EXPECT_EQ(now.integrity, "ok");
            EXPECT_EQ(now.unlock, c.held + earned);
            break;
        }
        std::printf("[hostile store] %s: exit %d, balance %d, said %zu line(s): %s\n", c.name, run.code,
                    summaryValue(out[0], "balance"), said.size(), said.empty() ? "-" : said[0].c_str());
    }
    std::printf("[hostile store] %d bad stores tried, %d skipped, fresh run earns %d\n", tried, skipped, earned);
}

// A disk full at the start and roomy again later: the later flush must not put what this run
// earned from nothing over the progress it could not read.
TEST(HostileStoreTest, RoomAgainLaterKeepsProgressTheRunCouldNotWriteTo) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> prepare;
    };
    const Case cases[] = {
        {"database file alone", [](const fs::path& p) { storeProgress(p, 500); }},
        {"progress still in the log, as a killed run leaves it",
         [](const fs::path& p) {
             const fs::path running = withSuffix(p, ".running");
             auto s = engine::ProgressStore::open(running);
             s->setInt("unlock", 100);
             s->flush();
             s->setInt("unlock", 500);
             s->flush();
             ASSERT_TRUE(s->waitIdle());
             fs::copy_file(running, p);
             fs::copy_file(withSuffix(running, "-wal"), withSuffix(p, "-wal"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path store = dir / "progress.db";
        c.prepare(store);
        // In a child, so that the limit touches no file of this process.
        const Finished run = runInChild([&store] {
            fillTheDisk(1);
            int seen = 0;
            bool savedWhileFull = true, savedLater = false;
            {
                auto s = engine::ProgressStore::open(store);
                seen = s->getInt("unlock");
                s->setInt("unlock", seen + 8);  // the run earns 8
                s->flush();
                savedWhileFull = s->waitIdle();
                roomOnTheDiskAgain();
                s->flush();
                savedLater = s->waitIdle();
            }
            std::printf("%d %d %d\n", seen, savedWhileFull, savedLater);
            std::fflush(stdout);
            _exit(0);
        });
        ASSERT_TRUE(run.exited && run.code == 0) << run.err;
        int seen = -1, savedWhileFull = -1, savedLater = -1;
        ASSERT_EQ(std::sscanf(run.out.c_str(), "%d %d %d", &seen, &savedWhileFull, &savedLater), 3) << run.out;
        const StoreFile now = lookInside(store);
        EXPECT_FALSE(savedWhileFull);
        EXPECT_TRUE(savedLater) << run.err;
        EXPECT_EQ(now.integrity, "ok");
        // The run shows the progress and adds to it, or at the least leaves it alone.
        EXPECT_EQ(seen, 500) << run.err;
        EXPECT_GE(now.unlock.value_or(-1), 500) << run.err;
        std::printf("[hostile store] full disk, then room (%s): the run read %d, the file holds %lld afterwards\n",
                    c.name, seen, now.unlock.value_or(-1));
    }
}

// The disk fills up while the writer still has flushes queued: the flushes that fail stay queued
// with those behind them, and once there is room again the last value of every key is saved.
TEST(HostileStoreTest, DiskFullWhileTheWriterIsBusyLosesNoFlush) {
    TempDir dir;
    const fs::path store = dir / "progress.db";
    constexpr int kFrames = 400, kFullAt = 100, kRoomAt = 300;
    const Finished run = runInChild([&store] {
        std::uint64_t saved = 0;
        bool savedWhileFull = true, savedLater = false;
        {
            auto s = engine::ProgressStore::open(store);
            for (int frame = 0; frame < kFrames; ++frame) {
                // A fresh page of text each frame, so that every commit grows the log.
                s->setString("note", std::string(3000, static_cast<char>('a' + frame % 26)));
                s->setInt("unlock", frame);
                s->flush();
                // No room at all: room inside the files already there is taken up by the writer.
                if (frame == kFullAt) fillTheDisk(1);
                if (frame == kRoomAt) {
                    savedWhileFull = s->waitIdle();
                    roomOnTheDiskAgain();
                }
            }
            savedLater = s->waitIdle();
            saved = s->flushCount();
        }
        std::printf("%d %d %llu\n", savedWhileFull, savedLater, static_cast<unsigned long long>(saved));
        std::fflush(stdout);
        _exit(0);
    });
    ASSERT_TRUE(run.exited && run.code == 0) << run.err;
    int savedWhileFull = -1, savedLater = -1;
    unsigned long long saved = 0;
    ASSERT_EQ(std::sscanf(run.out.c_str(), "%d %d %llu", &savedWhileFull, &savedLater, &saved), 3) << run.out;
    EXPECT_FALSE(savedWhileFull);
    EXPECT_TRUE(savedLater) << run.err;
    EXPECT_EQ(saved, static_cast<unsigned long long>(kFrames));
    // One line for the failure, one for the recovery.
    const auto said = linesOf(run.err);
    ASSERT_EQ(said.size(), 2u) << run.err;
    EXPECT_NE(said[0].find("could not save"), std::string::npos) << said[0];
    EXPECT_NE(said[1].find("again"), std::string::npos) << said[1];
    const StoreFile now = lookInside(store);
    EXPECT_EQ(now.integrity, "ok");
    EXPECT_EQ(now.unlock, kFrames - 1);
    std::printf("[hostile store] disk full from flush %d to %d with the writer busy: %s, then %llu flushes saved\n",
                kFullAt, kRoomAt, run.err.empty() ? "-" : said[0].c_str(), saved);
}

// ---------------------------------------------------------------------------------------------
// Scene names read from the store.

std::vector<std::string> hostileSceneNames() {
    const std::string demoFile = (fs::path(SHOOTER_SOURCE_DIR) / "Assets" / "Scenes" / "demo.json").string();
    return {
        "../Scenes/demo",
        "../../Assets/Scenes/demo",
        "Scenes/demo",
        "./demo",
        "demo/",
        "demo.json",
        demoFile,
        demoFile.substr(0, demoFile.size() - 5),
        "/etc/passwd",
        "..",
        ".",
        "/",
        "",
        "..\\Scenes\\demo",
        "%2e%2e%2fScenes%2fdemo",
        std::string("demo\0", 5),
        std::string("demo\0../x", 9),
        std::string("\0demo", 5),
        "demo\n",
        "DEMO",
    };
}

TEST(SceneNameTest, NamesFromTheStoreLoadNothingAndTheSceneGoesOn) {
    TempDir dir;
    engine::Application app;
    engine::RunOptions o;
    o.store = (dir / "progress.db").string();
    o.log = (dir / "log.txt").string();
    ASSERT_EQ(app.configure(o), std::nullopt);
    engine::Runtime& rt = app.runtime();
    ASSERT_EQ(app.loadScene("demo"), std::nullopt);
    const long long loads = rt.scenes().loadCount();

    // A separate library answers for the loader under the catalog.
    engine::ContentLibrary library(engine::defaultAssetsFolder());
    ASSERT_EQ(library.scan(), std::nullopt);

    const auto names = hostileSceneNames();
    int refused = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(::testing::PrintToString(name));
        for (const char* key : {"sahnehafiza", "sahneismihafiza"}) {
            rt.store().setString(key, name);
            rt.scenes().load(rt.store().getString(key));
            EXPECT_FALSE(rt.scenes().loadPending());
            app.frame(1.0f / 60.0f);
            EXPECT_EQ(rt.scenes().currentName(), "demo");
            EXPECT_EQ(rt.scenes().loadCount(), loads);
        }
        EXPECT_FALSE(rt.scenes().catalog().contains(name));
        const auto err = app.loadScene(name);
        ASSERT_TRUE(err);
        EXPECT_NE(err->find("no scene named"), std::string::npos) << *err;
        EXPECT_FALSE(library.hasScene(name));
        engine::Scene scratch(rt, "scratch");
        EXPECT_TRUE(library.build(name, scratch).has_value());
        EXPECT_EQ(scratch.objects().size(), 0u);
        refused += !rt.scenes().catalog().contains(name);
    }
    EXPECT_EQ(rt.scenes().currentName(), "demo");
    // The right name still loads: the refusals above are about the names, not a broken load.
    rt.store().setString("sahnehafiza", "demo");
    rt.scenes().load(rt.store().getString("sahnehafiza"));
    EXPECT_TRUE(rt.scenes().loadPending());
    app.frame(1.0f / 60.0f);
    EXPECT_EQ(rt.scenes().loadCount(), loads + 1);

    rt.log = engine::Log();  // closes the file
    std::size_t logged = 0;
    for (const std::string& line : linesOf(readBytes(dir / "log.txt"))) logged += line.find("nothing loaded") != std::string::npos;
    EXPECT_EQ(logged, 2 * names.size());
    std::printf("[scene names] %zu hostile names tried from two store keys: %d refused, %zu log lines, "
                "the current scene went on\n", names.size(), refused, logged);
}

std::optional<std::string> straceMissing() {
    for (const char* p : {"/usr/bin/strace", "/bin/strace"}) {
        if (access(p, X_OK) != 0) continue;
        const Finished probe = runProgram({p, "-f", "-qq", "-o", "/dev/null", "/bin/true"});
        if (probe.exited && probe.code == 0) return std::nullopt;
        return "strace cannot trace here: " + probe.err;
    }
    return std::string("strace is not installed");
}

TEST(SceneNameTest, NameOnTheCommandLineOpensNoFile) {
    if (auto why = straceMissing()) GTEST_SKIP() << *why;
    TempDir dir;
    // A decoy that a name turned into a path would find.
    const fs::path decoy = dir / "decoy";
    fs::create_directories(decoy);
    writeBytes(decoy / "planted.json", R"({"objects": [{"name": "planted"}]})");
    const std::string up = "../../../../../../../../../..";
    const std::vector<std::string> names = {
        (decoy / "planted").string(),
        (decoy / "planted.json").string(),
        up + (decoy / "planted").string(),
        "../Scenes/demo",
        "Scenes/demo",
        "demo.json",
    };
    int clean = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const fs::path trace = dir / "trace.txt";
        // The leak checker cannot run under a tracer.
        const Finished run = runProgram({"/usr/bin/strace", "-f", "-qq", "-E", "ASAN_OPTIONS=detect_leaks=0", "-e",
                                         "trace=%file", "-o", trace.string(), SHOOTER_GAME_BINARY, "--headless", "--scene", name, "--seconds", "1"});
        EXPECT_EQ(run.code, 2) << run.out << run.err;
        EXPECT_NE(run.err.find("no scene named"), std::string::npos) << run.err;
        int demoOpens = 0, strays = 0;
        for (const std::string& line : linesOf(readBytes(trace))) {
            if (line.find("execve(") != std::string::npos) continue;  // the command line itself
            if (line.find("Scenes/demo.json") != std::string::npos && line.find("open") != std::string::npos) ++demoOpens;
            if (line.find("planted") != std::string::npos || line.find("\"" + name) != std::string::npos) {
                ADD_FAILURE() << "a scene name reached the file system: " << line;
                ++strays;
            }
        }
        // The catalog reads each scene file once at the start; the name adds no opening.
        EXPECT_EQ(demoOpens, 1);
        clean += strays == 0;
    }
    std::printf("[scene names] %zu names on the command line under strace: %d opened no file of theirs\n",
                names.size(), clean);
}

// ---------------------------------------------------------------------------------------------
// Inputs the content fuzzer kept: replayed here too, so that they run in every build, with or
// without clang.

TEST(FuzzRegressionTest, KeptInputsLoadAndRunOrAreRefusedInOneLine) {
    const fs::path kept = fs::path(SHOOTER_SOURCE_DIR) / "fuzz" / "regressions";
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(kept)) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << kept;
    int refused = 0, played = 0;
    for (const fs::path& f : files) {
        SCOPED_TRACE(f.filename().string());
        const auto outcome = content_input::run(readBytes(f));
        if (outcome.refusal) {
            ++refused;
            EXPECT_TRUE(content_input::clearRefusal(*outcome.refusal)) << *outcome.refusal;
        } else {
            ++played;
            EXPECT_EQ(outcome.frames, content_input::kFrames);
        }
    }
    std::printf("[fuzz regressions] %zu kept inputs: %d refused with one line, %d loaded and ran %d frames\n",
                files.size(), refused, played, content_input::kFrames);
}

// ---------------------------------------------------------------------------------------------
// Repeatable runs.

// "line N: A | B" for the first line where two texts part.
std::string firstDifference(const std::string& a, const std::string& b) {
    const auto la = linesOf(a), lb = linesOf(b);
    for (std::size_t i = 0; i < std::max(la.size(), lb.size()); ++i) {
        const std::string x = i < la.size() ? la[i] : "(end)", y = i < lb.size() ? lb[i] : "(end)";
        if (x != y) return "line " + std::to_string(i + 1) + ": " + x + " | " + y;
    }
    return "nowhere";
}

// Strokes of a finger and of the mouse, most of them dragging the fighter from where the last
// one left it (it starts under pixel 360, 320), and presses of every key a scene may read.
std::string generatedInput(unsigned seed, double seconds) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> x(20, 700), y(20, 1260), step(-40, 40), gap(0.05, 0.4);
    const char* keys[] = {"left", "right", "up", "down", "a", "d", "w", "s", "space", "return"};
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(3);
    double t = 0.2, fighterX = 360, fighterY = 320;
    for (int stroke = 0; t < seconds - 0.5; ++stroke) {
        const char* kind = stroke % 2 ? "mouse" : "touch";
        const bool drag = stroke % 3 != 2;
        double px = drag ? fighterX : x(rng), py = drag ? fighterY : y(rng);
        s << t << ' ' << kind << " began " << px << ' ' << py << '\n';
        for (int i = 0; i < 4; ++i) {
            t += gap(rng) / 4;
            px = std::clamp(px + step(rng), 160.0, 560.0);
            py = std::clamp(py + step(rng), 200.0, 900.0);
            s << t << ' ' << kind << " moved " << px << ' ' << py << '\n';
        }
        t += gap(rng);
        s << t << ' ' << kind << " ended " << px << ' ' << py << '\n';
        if (drag) {
            fighterX = px;
            fighterY = py;
        }
        const char* key = keys[rng() % std::size(keys)];
        s << t << " key down " << key << '\n';
        t += gap(rng);
        s << t << " key up " << key << '\n';
    }
    return s.str();
}

TEST(ReplayTest, SameSeedAndInputGiveTheSameRun) {
    TempDir dir;
    const double seconds = 6;
    const fs::path input = dir / "input.txt";
    writeBytes(input, generatedInput(11, seconds));
    const std::size_t events = linesOf(readBytes(input)).size();

    struct Outcome {
        std::string how, summary, dump;
    };
    std::vector<Outcome> runs;
    auto options = [&](const std::string& tag, const std::string& seed, bool withInput) {
        std::vector<std::string> a = {"--headless", "--scene", "demo", "--seconds", "6", "--seed", seed,
                                      "--store", (dir / (tag + ".db")).string(), "--dump", (dir / (tag + ".json")).string()};
        if (withInput) a.insert(a.end(), {"--input", input.string()});
        return a;
    };
    auto inProcess = [&](const std::string& tag) {
        const auto args = options(tag, "7", true);
        std::vector<const char*> argv = {"spaceshooter"};
        for (const std::string& a : args) argv.push_back(a.c_str());
        engine::RunOptions o;
        EXPECT_EQ(engine::parseCommandLine(static_cast<int>(argv.size()), argv.data(), o), std::nullopt);
        engine::Application app;
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(app.runHeadless(o), 0);
        return Outcome{"in this process (" + tag + ")", ::testing::internal::GetCapturedStdout(), readBytes(dir / (tag + ".json"))};
    };
    auto process = [&](const std::string& tag, const std::string& seed, bool withInput) {
        const Finished f = runGame(options(tag, seed, withInput));
        EXPECT_TRUE(f.exited && f.code == 0) << f.err;
        return Outcome{"new process (" + tag + ")", f.out, readBytes(dir / (tag + ".json"))};
    };

    // Two processes, then runs in a row in one process: no state may leak from one into the next.
    runs.push_back(process("p1", "7", true));
    runs.push_back(process("p2", "7", true));
    for (const char* tag : {"i1", "i2", "i3"}) runs.push_back(inProcess(tag));
    ASSERT_FALSE(runs[0].dump.empty());
    std::set<std::string> summaries, dumps;
    for (const Outcome& r : runs) {
        EXPECT_EQ(r.summary, runs[0].summary) << r.how;
        EXPECT_TRUE(r.dump == runs[0].dump) << r.how << " differs from the first run at " << firstDifference(runs[0].dump, r.dump);
        summaries.insert(r.summary);
        dumps.insert(r.dump);
    }
    // A check that cannot fail proves nothing: the seed and the input must both reach the run.
    const Outcome otherSeed = process("s8", "8", true);
    const Outcome noInput = process("n", "7", false);
    EXPECT_NE(otherSeed.dump, runs[0].dump) << "the seed does not reach the run";
    EXPECT_NE(noInput.dump, runs[0].dump) << "the input does not reach the run";
    std::string line = runs[0].summary;
    if (!line.empty() && line.back() == '\n') line.pop_back();
    std::printf("[replay] %zu runs of %.0f s with %zu input events (2 processes, 3 in one process): %zu summary, "
                "%zu dump; another seed %s, no input %s; %s\n",
                runs.size(), seconds, events, summaries.size(), dumps.size(),
                otherSeed.dump != runs[0].dump ? "differs" : "SAME", noInput.dump != runs[0].dump ? "differs" : "SAME",
                line.c_str());
}

// ---------------------------------------------------------------------------------------------
// Signals: each ends a run the way the window's close button does.

// A game started in the background, its output going to files, so that the test can signal it.

TEST(StopSignalTest, EachSignalEndsTheRunAsTheCloseButtonDoesAndKeepsWhatWasJustEarned) {
    struct Case {
        int signal;
        const char* name;
        bool windowed;
    };
    const Case cases[] = {
        {SIGTERM, "SIGTERM", false}, {SIGINT, "SIGINT", false}, {SIGHUP, "SIGHUP", false},
        {SIGHUP, "SIGHUP", true},    {SIGTERM, "SIGTERM", true}, {SIGINT, "SIGINT", true},
    };
    for (const Case& c : cases) {
        const std::string how = std::string(c.windowed ? "a window" : "a headless run") + " sent " + c.name;
        SCOPED_TRACE(how);
        TempDir dir;
        const fs::path store = dir / "progress.db";
        std::vector<std::string> args = {"--scene", "demo", "--autopilot", "--seed", "3", "--store", store.string()};
        if (!c.windowed) args.insert(args.end(), {"--headless", "--seconds", "100000"});
        // Without EGL, as in the window check of app_test: the system's GL driver leaks once unloaded.
        const std::vector<std::string> window = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "SDL_VIDEO_EGL_DRIVER=none"};
        BackgroundGame game(args, c.windowed ? window : std::vector<std::string>{}, dir / "out.txt", dir / "err.txt");
        // Signalled once the game has earned and saved something, while it goes on earning.
        std::optional<long long> earned;
        for (int i = 0; i < 1200 && !(earned && *earned > 0); ++i) {
            usleep(50 * 1000);
            earned = lookInside(store).unlock;
        }
        ASSERT_TRUE(earned && *earned > 0) << "the game saved no balance to signal it after";
        game.send(c.signal);
        const Finished f = game.finish();
        EXPECT_TRUE(f.exited) << "ended by signal " << f.signal;
        EXPECT_EQ(f.code, 0) << f.err;
        const auto lines = linesOf(f.out);
        const std::string summary = lines.empty() ? std::string() : lines.back();
        ASSERT_EQ(summary.rfind("scene=demo ", 0), 0u) << "no summary line: " << f.out << f.err;
        EXPECT_NE(f.err.find(std::string("stopped by ") + c.name), std::string::npos) << f.err;
        // The balance of the last frame is on disk, folded into the file.
        const StoreFile after = lookInside(store);
        EXPECT_EQ(after.integrity, "ok");
        ASSERT_TRUE(after.unlock.has_value());
        EXPECT_EQ(*after.unlock, summaryValue(summary, "balance")) << summary;
        EXPECT_FALSE(fs::exists(withSuffix(store, "-wal")) && fs::file_size(withSuffix(store, "-wal")) > 0)
            << "the log was not checkpointed";
        std::printf("[signals] %s after it saved %lld: exit %d, \"%s\", stored balance %lld\n", how.c_str(), *earned, f.code,
                    summary.c_str(), after.unlock.value_or(-1));
    }
}

// ---------------------------------------------------------------------------------------------
// Replays and flags that once hung a run, crashed it or failed silently.

TEST(RunFlagTest, ReplaysAndFlagsEndTheRunOrAreRefusedInOneLine) {
    TempDir dir;
    // The pause button sits in the top right corner of a level.
    const fs::path pause = dir / "pause.txt", folder = dir / "folder", huge = dir / "huge.txt", control = dir / "control.txt";
    writeBytes(pause, "1.0 touch began 655 1215\n1.1 touch ended 655 1215\n");
    fs::create_directories(folder);
    writeBytes(huge, std::string(9u << 20, '#'));
    writeBytes(control, "0.1 touch \x1b[2J\x07" "began 1 2\n");
    const std::string store = (dir / "progress.db").string();
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int code;
        const char* said;  // a piece of what the run says on stderr, or of its summary line
    };
    const std::vector<Case> cases = {
        {"a replay that taps pause in a level", {"--headless", "--scene", "1", "--seconds", "3", "--store", store, "--input", pause.string()},
         0, "scene=1 time=1."},
        {"--input a folder", {"--headless", "--scene", "demo", "--seconds", "1", "--input", folder.string()}, 2, "is a folder"},
        {"--input a file of 9 MiB", {"--headless", "--scene", "demo", "--seconds", "1", "--input", huge.string()}, 2, "larger than 8 MiB"},
        {"--input a line with control bytes", {"--headless", "--scene", "demo", "--seconds", "1", "--input", control.string()}, 2,
         "control.txt:1: a pointer's phase is began, moved or ended, not \"\\x1b[2J\\x07began\""},
        {"--dump into a missing folder", {"--headless", "--scene", "demo", "--seconds", "1", "--dump", (dir / "no" / "d.json").string()}, 2,
         "cannot be written: No such file or directory"},
        {"--dump into a folder", {"--headless", "--scene", "demo", "--seconds", "1", "--dump", folder.string()}, 2, "cannot be written"},
        {"--dump onto a full disk", {"--headless", "--scene", "demo", "--seconds", "1", "--dump", "/dev/full"}, 1, "cannot be written in full"},
        {"--screenshot into a missing folder",
         {"--headless", "--scene", "demo", "--seconds", "1", "--screenshot", (dir / "no" / "s.png").string()}, 1, "s.png"},
        {"--levels up to the integer limit", {"--headless", "--campaign", "--levels", "1-2147483647"}, 2, "--levels: expected"},
        {"--levels at the integer limit", {"--headless", "--campaign", "--levels", "2147483647-2147483647"}, 2, "--levels: expected"},
        {"--levels beyond the integer limit", {"--headless", "--campaign", "--levels", "1-99999999999"}, 2, "--levels: expected"},
        {"--levels past the campaign", {"--headless", "--campaign", "--levels", "60-61"}, 2, "--levels: expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Finished f = runGame(c.args, [] { alarm(120); });
        EXPECT_TRUE(f.exited) << "ended by signal " << f.signal;
        EXPECT_EQ(f.code, c.code) << f.out << f.err;
        const std::string said = f.code == 0 ? f.out : f.err;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_TRUE(std::none_of(f.err.begin(), f.err.end(), [](char ch) { return ch != '\n' && static_cast<unsigned char>(ch) < 0x20; }))
            << "raw control bytes in: " << f.err;
        const std::string first = linesOf(said).empty() ? std::string("-") : linesOf(said).front();
        std::printf("[flags] %s: exit %d, %s\n", c.what, f.code, first.c_str());
    }
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------------
// Stores shared with another copy of the game, or changed under it.

// A copy of the game running beside the test, stopped once its store has saved for the first
// time, so that the test can act while it holds the store. Its log goes through a pipe, which
// tells the test when that first save is done.
class PausedGame {
public:
    PausedGame(std::vector<std::string> args, const fs::path& dir) : dir_(dir) {
        const fs::path log = dir / "paused.fifo";
        if (mkfifo(log.c_str(), 0600) != 0) {
            ADD_FAILURE() << "mkfifo: " << std::strerror(errno);
            return;
        }
        args.insert(args.end(), {"--log", log.string()});
        game_ = std::make_unique<BackgroundGame>(args, std::vector<std::string>{}, dir / "paused.out", dir / "paused.err");
        log_ = ::open(log.c_str(), O_RDONLY);  // waits for the game to open its end
        std::string seen;
        char buf[256];
        ssize_t n = 0;
        while (seen.find("\nflush ") == std::string::npos && (n = read(log_, buf, sizeof buf)) > 0) seen.append(buf, static_cast<std::size_t>(n));
        paused_ = game_->stop();  // false: it ended on its own before it could be stopped
    }
    ~PausedGame() {
        game_.reset();
        if (log_ >= 0) ::close(log_);
        // Opening a pipe with no writer waits forever, as a later look at the folder would.
        fs::remove(dir_ / "paused.fifo");
    }
    PausedGame(const PausedGame&) = delete;
    PausedGame& operator=(const PausedGame&) = delete;

    bool paused() const { return paused_; }
    // Lets it play to its end.
    Finished finish() {
        if (!game_ || !paused_) return {};
        game_->resume();
        char buf[4096];
        while (read(log_, buf, sizeof buf) > 0) {
        }
        return game_->finish();
    }

private:
    fs::path dir_;
    std::unique_ptr<BackgroundGame> game_;
    int log_ = -1;
    bool paused_ = false;
};

// A long run, so that it is still playing when it is stopped after its first save.
std::vector<std::string> longDemoRun(const fs::path& store) {
    return {"--headless", "--scene", "demo", "--seconds", "3000", "--seed", "5", "--store", store.string()};
}

// The game in a window that no display shows, with the environment options ENV (as for env(1)).
Finished runWindowedGame(const std::vector<std::string>& env, const std::vector<std::string>& args) {
    std::vector<std::string> command = {"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"}, assigned;
    for (std::size_t i = 0; i < env.size(); ++i) {
        if (env[i] == "-u" && i + 1 < env.size()) {
            command.insert(command.end(), {"-u", env[++i]});  // env(1) takes these first
        } else {
            assigned.push_back(env[i]);
        }
    }
    command.insert(command.end(), {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    command.insert(command.end(), assigned.begin(), assigned.end());
    command.push_back(SHOOTER_GAME_BINARY);
    command.insert(command.end(), args.begin(), args.end());
    return runProgram(command);
}

int earnedByAFreshDemoRun() {
    TempDir dir;
    const Finished fresh = runGame(demoRun(dir / "fresh.db"));
    EXPECT_TRUE(fresh.exited && fresh.code == 0) << fresh.out << fresh.err;
    return summaryValue(fresh.out, "balance");
}

TEST(TwoCopiesTest, SecondCopyRefusesWithOneLineAndNothingOfEitherIsLost) {
    const int earned = earnedByAFreshDemoRun();
    ASSERT_GT(earned, 0);
    TempDir dir;
    const fs::path store = dir / "progress.db";
    storeProgress(store, 500);
    const std::string before = readBytes(store);

    PausedGame first(longDemoRun(store), dir.path());
    ASSERT_TRUE(first.paused()) << "the first copy ended before it could be stopped";
    struct Second {
        const char* name;
        std::function<Finished()> run;
    };
    const Second seconds[] = {
        {"headless", [&] { return runGame(demoRun(store)); }},
        {"in a window", [&] { return runWindowedGame({}, {"--scene", "demo", "--seconds", "5", "--store", store.string()}); }},
    };
    for (const Second& c : seconds) {
        SCOPED_TRACE(c.name);
        const Finished second = c.run();
        ASSERT_TRUE(second.exited) << second.err;
        EXPECT_EQ(second.code, 2) << second.out << second.err;
        EXPECT_EQ(second.out, "");
        const auto said = linesOf(second.err);
        ASSERT_EQ(said.size(), 1u) << second.err;
        EXPECT_NE(said[0].find("in use by another copy of the game"), std::string::npos) << said[0];
        EXPECT_NE(said[0].find(store.string()), std::string::npos) << said[0];
        std::printf("[two copies] a second copy %s while the first plays: exit %d, %s\n", c.name, second.code, said[0].c_str());
    }
    const Finished done = first.finish();
    ASSERT_TRUE(done.exited && done.code == 0) << done.err;
    EXPECT_EQ(done.err, "");
    const int firstBalance = summaryValue(done.out, "balance");
    EXPECT_GT(firstBalance, 500) << done.out;
    EXPECT_EQ(lookInside(store).unlock, firstBalance);

    // Once the first has closed, a copy starts on all of its progress.
    const Finished third = runGame(demoRun(store));
    ASSERT_TRUE(third.exited && third.code == 0) << third.err;
    EXPECT_EQ(summaryValue(third.out, "balance"), firstBalance + earned) << third.out;
    EXPECT_EQ(lookInside(store).unlock, firstBalance + earned);
    EXPECT_FALSE(fs::exists(withSuffix(store, ".lock")));
    std::printf("[two copies] the first copy ended with %d and the file holds it; a copy started after it ends with %d\n",
                firstBalance, firstBalance + earned);
}

TEST(ReplacedStoreTest, BackupPutOverTheFileDuringPlayIsKeptAndTheRunGoesAside) {
    struct Case {
        const char* name;
        bool inPlace;  // copied over the file, or moved in as another file
    };
    for (const Case& c : {Case{"backup copied over the file", true}, Case{"backup moved into its place", false}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path store = dir / "progress.db", backup = dir / "backup.db";
        storeProgress(backup, 777);
        PausedGame game(longDemoRun(store), dir.path());
        ASSERT_TRUE(game.paused()) << "the game ended before it could be stopped";
        if (c.inPlace) {
            fs::copy_file(backup, store, fs::copy_options::overwrite_existing);
        } else {
            fs::rename(backup, store);
        }
        const std::string restored = readBytes(store);
        const Finished done = game.finish();
        ASSERT_TRUE(done.exited && done.code == 0) << done.err;
        const int balance = summaryValue(done.out, "balance");
        const fs::path aside = withSuffix(store, ".running-1");
        const auto said = linesOf(done.err);
        ASSERT_EQ(said.size(), 1u) << done.err;
        EXPECT_NE(said[0].find("replaced while the game ran"), std::string::npos) << said[0];
        EXPECT_NE(said[0].find(aside.string()), std::string::npos) << said[0];
        EXPECT_EQ(readBytes(store), restored);
        EXPECT_FALSE(fs::exists(withSuffix(store, "-wal")));
        const StoreFile kept = lookInside(store), run = lookInside(aside);
        EXPECT_EQ(kept.integrity, "ok");
        EXPECT_EQ(kept.unlock, 777);
        EXPECT_EQ(run.integrity, "ok");
        EXPECT_EQ(run.unlock, balance);
        std::printf("[replaced store] %s during play: %s; the file holds %lld, %s holds the run's %lld\n", c.name,
                    said[0].c_str(), kept.unlock.value_or(-1), aside.filename().c_str(), run.unlock.value_or(-1));
    }
}

// ---------------------------------------------------------------------------------------------
// Where progress goes without --store.

TEST(DataFolderTest, XdgRulesAndNoFolderSaidInOneLine) {
    TempDir dir;
    fs::create_directories(dir / "home");
    writeBytes(dir / "file", "not a folder");
    const std::string home = (dir / "home").string(), xdg = (dir / "xdg").string(), file = (dir / "file").string();
    const fs::path inHome = dir / "home" / ".local" / "share" / "spaceshooter" / "progress.db";
    const std::string relative = "reliability-relative-data";
    struct Case {
        const char* name;
        std::vector<std::string> env;
        fs::path store;  // empty: progress is not kept
    };
    const std::vector<Case> cases = {
        {"HOME alone", {"-u", "XDG_DATA_HOME", "HOME=" + home}, inHome},
        {"XDG_DATA_HOME empty", {"XDG_DATA_HOME=", "HOME=" + home}, inHome},
        {"XDG_DATA_HOME relative", {"XDG_DATA_HOME=" + relative, "HOME=" + home}, inHome},
        {"XDG_DATA_HOME absolute", {"XDG_DATA_HOME=" + xdg, "HOME=" + home}, dir / "xdg" / "spaceshooter" / "progress.db"},
        {"HOME is a file", {"-u", "XDG_DATA_HOME", "HOME=" + file}, {}},
        {"HOME is a file, XDG_DATA_HOME empty", {"XDG_DATA_HOME=", "HOME=" + file}, {}},
        {"XDG_DATA_HOME is a file", {"XDG_DATA_HOME=" + file, "HOME=" + home}, {}},
        {"neither is set", {"-u", "XDG_DATA_HOME", "-u", "HOME"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove_all(dir / "home" / ".local", ec);
        fs::remove_all(dir / "xdg", ec);
        const Finished run = runWindowedGame(c.env, {"--scene", "demo", "--seconds", "2"});
        ASSERT_TRUE(run.exited) << run.err;
        EXPECT_EQ(run.code, 0) << run.err;
        const auto said = linesOf(run.err);
        int stores = 0;
        for (const auto& e : fs::recursive_directory_iterator(dir.path())) stores += e.path().filename() == "progress.db";
        EXPECT_FALSE(fs::exists(relative));
        if (c.store.empty()) {
            ASSERT_EQ(said.size(), 1u) << run.err;
            EXPECT_NE(said[0].find("progress will not be kept this run"), std::string::npos) << said[0];
            EXPECT_EQ(stores, 0);
        } else {
            EXPECT_TRUE(said.empty()) << run.err;
            EXPECT_EQ(stores, 1);
            EXPECT_EQ(lookInside(c.store).integrity, "ok") << c.store;
        }
        std::printf("[data folder] %s: %s\n", c.name,
                    c.store.empty() ? (said.empty() ? "SAID NOTHING" : said[0].c_str())
                                    : fs::relative(c.store, dir.path()).c_str());
    }
}

// ---------------------------------------------------------------------------------------------
// A real disk that is nearly full: a small memory file system, which only root may mount.

class SmallDisk {
public:
    explicit SmallDisk(std::size_t bytes) {
        if (geteuid() != 0) {
            why_ = "mounting a small file system needs root";
            return;
        }
        std::string pattern = (fs::temp_directory_path() / "small_disk_XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            why_ = std::string("mkdtemp: ") + std::strerror(errno);
            return;
        }
        path_ = pattern;
        const std::string options = "size=" + std::to_string(bytes);
        if (mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            why_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
            fs::remove(path_);
            path_.clear();
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk() {
        if (mounted_) umount2(path_.c_str(), MNT_DETACH);
        std::error_code ec;
        if (!path_.empty()) fs::remove(path_, ec);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    const std::optional<std::string>& unavailable() const { return why_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }
    long long freeBytes() const {
        struct statvfs v {};
        statvfs(path_.c_str(), &v);
        return static_cast<long long>(v.f_bavail) * static_cast<long long>(v.f_frsize);
    }
    // Another program's files take the rest of the room.
    void leaveFree(long long bytes) { fill(freeBytes() - bytes); }
    void fillUp() { fill(-1); }
    void makeRoom() {
        for (int i = 0; i < fillers_; ++i) fs::remove(path_ / ("filler-" + std::to_string(i)));
        fillers_ = 0;
    }

private:
    void fill(long long bytes) {  // -1: until the disk says it is full
        const fs::path f = path_ / ("filler-" + std::to_string(fillers_++));
        const int fd = ::open(f.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const std::string block(4096, 'f');
        for (long long done = 0; bytes < 0 || done < bytes; done += static_cast<long long>(block.size())) {
            if (write(fd, block.data(), block.size()) <= 0) break;
        }
        ::close(fd);
    }
    fs::path path_;
    bool mounted_ = false;
    int fillers_ = 0;
    std::optional<std::string> why_;
};

TEST(SmallDiskTest, NearlyFullBeforeThePlayKeepsEveryLevelWon) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> prepare;  // run with room, before the disk fills
        long long free;
    };
    const Case cases[] = {
        {"new store, 50 KiB free", [](const fs::path&) {}, 50 * 1024},
        {"store with earlier progress, 64 KiB free", [](const fs::path& p) { storeProgress(p, 500); }, 64 * 1024},
        {"earlier progress still in a killed run's log, 100 KiB free",
         [](const fs::path& p) {
             storeProgress(p, 500, 300);
             leaveLogOfKilledRun(p, 7);
         },
         100 * 1024},
    };
#ifdef SHOOTER_SANITIZED
    // Under the sanitizers a level is ten times slower: one level keeps the run short on two cores.
    const std::vector<std::string> campaign = {"--headless", "--campaign", "--levels", "1-1", "--store"};
#else
    const std::vector<std::string> campaign = {"--headless", "--campaign", "--levels", "1-3", "--store"};
#endif
    int tried = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallDisk disk(1 << 20);
        if (disk.unavailable()) GTEST_SKIP() << *disk.unavailable();
        // The same run on a roomy disk says what the file must hold afterwards.
        TempDir roomy;
        c.prepare(roomy / "progress.db");
        std::vector<std::string> args = campaign;
        args.push_back((roomy / "progress.db").string());
        const Finished reference = runGame(args);
        ASSERT_TRUE(reference.exited && reference.code == 0) << reference.err;
        const StoreFile expected = lookInside(roomy / "progress.db");
        ASSERT_TRUE(expected.unlock) << reference.out;

        const fs::path store = disk / "progress.db";
        c.prepare(store);
        disk.leaveFree(c.free);
        const long long freeBefore = disk.freeBytes();
        args.back() = store.string();
        const Finished run = runGame(args);
        ++tried;
        ASSERT_TRUE(run.exited && run.code == 0) << run.err;
        EXPECT_EQ(run.err.find("could not be saved"), std::string::npos) << run.err;
        const StoreFile now = lookInside(store);
        EXPECT_EQ(now.integrity, "ok");
        EXPECT_EQ(now.unlock, expected.unlock) << run.err;
        const auto said = linesOf(run.err);
        std::printf("[small disk] %s (%lld KiB free): the file holds %lld, a roomy disk %lld; said %zu line(s)%s%s\n",
                    c.name, freeBefore / 1024, now.unlock.value_or(-1), *expected.unlock, said.size(),
                    said.empty() ? "" : ": ", said.empty() ? "" : said[0].c_str());
    }
    EXPECT_EQ(tried, static_cast<int>(std::size(cases)));
}

// The disk fills to its last byte while the game plays: what fits in the room the store already
// holds is saved, the file stays readable, and once there is room again it all catches up.
TEST(SmallDiskTest, FilledUpDuringPlayKeepsWhatFitsAndCatchesUp) {
    SmallDisk disk(4 << 20);
    if (disk.unavailable()) GTEST_SKIP() << *disk.unavailable();
    const fs::path store = disk / "progress.db";
    disk.leaveFree(64 * 1024);
    constexpr int kFrames = 400, kFullAt = 100, kRoomAt = 300;
    const Finished run = runInChild([&] {
        bool savedWhileFull = false, savedLater = false;
        int readableWhileFull = -1;
        std::uint64_t saved = 0;
        {
            auto s = engine::ProgressStore::open(store);
            for (int frame = 0; frame < kFrames; ++frame) {
                // As the game's commits are: a balance every frame, a level won now and then.
                s->setInt("unlock", frame);
                if (frame % 20 == 0) s->setInt(std::to_string(frame / 20 + 2), 1);
                s->flush();
                // Until the disk fills, the writer keeps up with the frames, as it does in play.
                if (frame < kFullAt) s->waitIdle();
                if (frame == kFullAt) disk.fillUp();
                if (frame == kRoomAt) {
                    savedWhileFull = s->waitIdle();
                    readableWhileFull = lookInside(store).unlock.value_or(-1);
                    disk.makeRoom();
                }
            }
            savedLater = s->waitIdle();
            saved = s->flushCount();
        }
        std::printf("%d %d %d %llu\n", savedWhileFull, readableWhileFull, savedLater, static_cast<unsigned long long>(saved));
        std::fflush(stdout);
        _exit(0);
    });
    ASSERT_TRUE(run.exited && run.code == 0) << run.err;
    int savedWhileFull = -1, readableWhileFull = -1, savedLater = -1;
    unsigned long long saved = 0;
    ASSERT_EQ(std::sscanf(run.out.c_str(), "%d %d %d %llu", &savedWhileFull, &readableWhileFull, &savedLater, &saved), 4) << run.out;
    EXPECT_TRUE(savedWhileFull) << run.err;
    EXPECT_EQ(readableWhileFull, kRoomAt) << run.err;
    EXPECT_TRUE(savedLater) << run.err;
    EXPECT_EQ(saved, static_cast<unsigned long long>(kFrames));
    const StoreFile now = lookInside(store);
    EXPECT_EQ(now.integrity, "ok");
    EXPECT_EQ(now.unlock, kFrames - 1);
    EXPECT_EQ(engine::ProgressStore::open(store)->getInt(std::to_string(kFrames / 20 + 1)), 1);
    const auto said = linesOf(run.err);
    std::printf("[small disk] full to the last byte from flush %d to %d: saved while full %s, the file read %d then; "
                "%llu flushes saved; said %zu line(s)%s%s\n",
                kFullAt, kRoomAt, savedWhileFull ? "yes" : "NO", readableWhileFull, saved, said.size(),
                said.empty() ? "" : ": ", said.empty() ? "" : said[0].c_str());
}

}  // namespace
