/*
 * Runs the progress store against real SQLite files in a temporary folder and checks what survives
 * saving, closing, damage and interference. Values go from the set calls into memory, flush hands
 * the changes to a writer, waitIdle tells whether they were committed, and the destructor saves
 * whatever is left. Most checks therefore close a store and open a new one on the same path, and
 * the first must be gone by then, because one file serves one live store. A raw SQLite connection
 * plays the other program that plants rows or holds the write lock. Several tests loop over cases
 * and empty the folder before each, so no case sees files from the one before.
 */
#include "engine/store/ProgressStore.h"
#include "engine/store/StoreBatch.h"
#include "tests/support/StoreFile.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::readBytes;
using testing_support::withSuffix;
using testing_support::writeBytes;
using engine::ProgressStore;

// A second connection, for planting rows and holding locks the store must cope with.
class RawDb {
public:
    explicit RawDb(const fs::path& p) {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open(p.c_str(), &raw);
        // SQLite can hand back a connection even when opening fails, and it must still be closed,
        // so it is given an owner before the result is checked.
        db_.reset(raw);
        EXPECT_EQ(rc, SQLITE_OK);
    }
    void exec(const std::string& sql) {
        EXPECT_EQ(sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db_.get());
    }

private:
    // Closing also rolls back a transaction that is still open, so a lock taken with BEGIN
    // IMMEDIATE cannot outlive this object.
    struct Close {
        void operator()(sqlite3* db) const { sqlite3_close(db); }
    };
    std::unique_ptr<sqlite3, Close> db_;
};

// Members are initialised in the order they are declared: the folder must exist before its path is
// copied, and dir_ must be set before path_ is built from it.
class ProgressStoreTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on to remove or
    // create files under an empty path.
    void SetUp() override { ASSERT_FALSE(dir_.empty()); }
    std::unique_ptr<ProgressStore> reopen() { return ProgressStore::open(path_); }

    testing_support::TempDir folder_{"store_test"};
    const fs::path dir_ = folder_.path();
    const fs::path path_ = dir_ / "progress.db";
};

using Value = std::variant<int, float, std::string>;

// The literal is split because a hex escape takes in every hex digit that follows: written as one,
// the final c would become part of the escape after \xc4.
const std::string kLaunchMarker = "baslang\xc4\xb1" "c";  // with a dotless i, U+0131

// The last branch takes for granted that the value is text; a fourth kind added to Value would
// make std::get throw here until it gets a branch of its own.
void put(ProgressStore& s, const std::string& key, const Value& v) {
    if (const int* i = std::get_if<int>(&v)) s.setInt(key, *i);
    else if (const float* f = std::get_if<float>(&v)) s.setFloat(key, *f);
    else s.setString(key, std::get<std::string>(v));
}

// The fallbacks -1, -1.0f and "?" stand for a key that is there under another kind, so expected
// values must differ from them or such a mix-up would pass unseen.
void expectHolds(const ProgressStore& s, const std::string& key, const Value& v) {
    EXPECT_TRUE(s.hasKey(key)) << key;
    if (const int* i = std::get_if<int>(&v)) {
        EXPECT_EQ(s.getInt(key, -1), *i) << key;
    } else if (const float* f = std::get_if<float>(&v)) {
        EXPECT_EQ(s.getFloat(key, -1.0f), *f) << key;
    } else {
        EXPECT_EQ(s.getString(key, "?"), std::get<std::string>(v)) << key;
    }
}

// The flush as a test needs it: handed over and then waited for; true when it is saved.
bool save(ProgressStore& s) {
    // The result of flush is dropped on purpose: it comes before the writer has finished, and only
    // waitIdle knows whether the commit succeeded.
    s.flush();
    return s.waitIdle();
}

TEST_F(ProgressStoreTest, ValuesSurviveAReopen) {
    // Picked for what a careless round trip would lose. The explicit length 5 keeps the bytes
    // after the NUL, among them 0xFF, which is never valid UTF-8. The keys "k\0x" and "k" hold 1
    // and 2; if keys were cut at the NUL they would become one entry and one of the two reads
    // would fail.
    const std::vector<std::pair<std::string, Value>> entries = {
        {"unlock", 4200},
        {"lowest", INT_MIN},
        {"highest", INT_MAX},
        {"sesseviye", 0.1f},
        {"silence", 0.0f},
        {"huge", -3.4e38f},
        {"sahnehafiza", std::string("Menu")},
        {"empty", std::string()},
        {"bytes", std::string("a\0\xc4\x9f\xff", 5)},
        {std::string("k\0x", 3), 1},
        {"k", 2},
    };
    struct Case {
        const char* name;
        // Read from a copy of the file and its log taken while the first store still runs, as a
        // power cut would leave them: only one store at a time may have the file itself.
        bool keepFirstOpen;
    };
    for (const Case& c : {Case{"after flush", true}, Case{"after the destructor alone", false}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        auto first = reopen();
        ASSERT_TRUE(first->persistent());
        for (const auto& [key, value] : entries) put(*first, key, value);
        fs::path read = path_;
        if (c.keepFirstOpen) {
            ASSERT_TRUE(save(*first));
            read = dir_ / "image.db";
            fs::copy_file(path_, read);
            // Commits sit in the write-ahead log until a checkpoint, so an image of the main file
            // alone would lack them. The log must carry the image's own name plus "-wal" for
            // SQLite to find it.
            fs::copy_file(withSuffix(path_, "-wal"), withSuffix(read, "-wal"));
        } else {
            // No flush was called in this case, so everything read back below was saved by the
            // destructor.
            first.reset();
        }

        auto second = ProgressStore::open(read);
        for (const auto& [key, value] : entries) expectHolds(*second, key, value);
    }
}

// Asking for a key under the wrong kind gives the fallback, not a conversion: after setFloat("k",
// 2.5f), getInt("k", -1) is -1 and not 2, while hasKey is still true.
TEST_F(ProgressStoreTest, KindsAreKeptApartAndAbsentKeysReadAsFallbacks) {
    enum class Kind { None, Int, Float, Text };
    auto write = [](ProgressStore& s, Kind k) {
        if (k == Kind::Int) s.setInt("k", 7);
        if (k == Kind::Float) s.setFloat("k", 2.5f);
        if (k == Kind::Text) s.setString("k", "x");
    };
    auto expectReads = [](const ProgressStore& s, Kind k) {
        EXPECT_EQ(s.hasKey("k"), k != Kind::None);
        EXPECT_EQ(s.getInt("k"), k == Kind::Int ? 7 : 0);
        EXPECT_EQ(s.getInt("k", -1), k == Kind::Int ? 7 : -1);
        EXPECT_EQ(s.getFloat("k"), k == Kind::Float ? 2.5f : 0.0f);
        EXPECT_EQ(s.getFloat("k", -1.0f), k == Kind::Float ? 2.5f : -1.0f);
        EXPECT_EQ(s.getString("k"), k == Kind::Text ? "x" : "");
        EXPECT_EQ(s.getString("k", "fallback"), k == Kind::Text ? "x" : "fallback");
    };
    expectReads(*reopen(), Kind::None);
    // Each kind replaces the one before it, on disk as well.
    for (Kind k : {Kind::Int, Kind::Float, Kind::Text, Kind::Int}) {
        SCOPED_TRACE(static_cast<int>(k));
        {
            // The inner scope ends the store, which saves the value and frees the file, before the
            // next line opens it again.
            auto s = reopen();
            write(*s, k);
            expectReads(*s, k);
        }
        expectReads(*reopen(), k);
    }
}

TEST_F(ProgressStoreTest, InMemoryStoreTouchesNoFile) {
    auto s = ProgressStore::inMemory();
    s->setInt("unlock", 3);
    s->deleteAll();
    EXPECT_FALSE(s->hasKey("unlock"));
    s->setFloat("sesseviye", 0.5f);
    EXPECT_EQ(s->getFloat("sesseviye"), 0.5f);
    // With no file meant to exist, flush reports success and counts nothing; a store whose path
    // cannot be used returns false instead, as UnusablePathPlaysFromMemory checks.
    EXPECT_TRUE(s->flush());
    EXPECT_FALSE(s->persistent());
    EXPECT_EQ(s->flushCount(), 0u);
    s.reset();
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(ProgressStoreTest, DotlessIKeyIsItsOwnEntry) {
    {
        auto s = reopen();
        s->setInt(kLaunchMarker, 2);
        // The plain spelling differs from the marker only in having an ordinary i where the marker
        // has the two bytes of U+0131, so any folding or normalising of keys would make this
        // lookup succeed.
        EXPECT_FALSE(s->hasKey("baslangic"));
    }
    auto s = reopen();
    EXPECT_EQ(s->getInt(kLaunchMarker), 2);
    EXPECT_FALSE(s->hasKey("baslangic"));
    EXPECT_EQ(s->getInt("baslangic"), 0);
}

TEST_F(ProgressStoreTest, WipeReachesTheFile) {
    {
        auto s = reopen();
        s->setInt("unlock", 500);
        s->setString("sahnehafiza", "12");
        ASSERT_TRUE(s->flush());
        s->deleteAll();  // nothing else pending: the wipe alone must still be written
        EXPECT_FALSE(s->hasKey("unlock"));
    }
    EXPECT_FALSE(reopen()->hasKey("unlock"));
    {
        auto s = reopen();
        s->setInt("unlock", 500);
        ASSERT_TRUE(s->flush());
        s->deleteAll();
        // The wipe and this write are saved together by the destructor. The wipe has to be applied
        // first: the other way round it would take the new marker with it.
        s->setInt(kLaunchMarker, 2);
    }
    auto s = reopen();
    EXPECT_FALSE(s->hasKey("unlock"));
    EXPECT_FALSE(s->hasKey("sahnehafiza"));
    EXPECT_EQ(s->getInt(kLaunchMarker), 2);
}

TEST_F(ProgressStoreTest, FlushCountsOnlyFlushesThatWrite) {
    auto s = reopen();
    // Saving with nothing pending succeeds but does not count. Below, two changed values in one
    // flush count once, and the repeated save adds nothing, which leaves the count at 1.
    EXPECT_TRUE(save(*s));
    EXPECT_EQ(s->flushCount(), 0u);
    s->setInt("unlock", 1);
    s->setFloat("sesseviye", 0.5f);
    EXPECT_TRUE(save(*s));
    EXPECT_TRUE(save(*s));
    EXPECT_EQ(s->flushCount(), 1u);
    // Behaviours store the same value every frame; that is no change.
    s->setInt("unlock", 1);
    s->setFloat("sesseviye", 0.5f);
    EXPECT_TRUE(save(*s));
    EXPECT_EQ(s->flushCount(), 1u);
    s->setInt("unlock", 2);
    EXPECT_TRUE(save(*s));
    EXPECT_EQ(s->flushCount(), 2u);
}

// A batch is a wipe flag, the writes that come after the wipe, and the number of the last flush it
// holds. Merging {a=1, b=1} numbered 1 with {a=2} numbered 2 gives {a=2, b=1} numbered 2. If the
// newer batch wipes, the older writes are dropped and the flag stays set.
TEST(StoreBatchTest, MergingKeepsTheLastValuePerKeyAndTheWipesPlace) {
    using engine::StoreBatch;
    using engine::StoreEntries;
    struct Case {
        const char* name;
        StoreBatch older, newer;
        StoreBatch merged;
    };
    const std::vector<Case> cases = {
        {"later value wins", {false, {{"a", 1}, {"b", 1}}, 1}, {false, {{"a", 2}}, 2}, {false, {{"a", 2}, {"b", 1}}, 2}},
        {"a wipe after writes drops them", {false, {{"a", 1}}, 3}, {true, {{"c", 3}}, 5}, {true, {{"c", 3}}, 5}},
        {"writes after a wipe stay after it", {true, {{"a", 1}}, 1}, {false, {{"b", 2}}, 2}, {true, {{"a", 1}, {"b", 2}}, 2}},
        {"a kind replaces another", {false, {{"a", 1}}, 1}, {false, {{"a", std::string("x")}}, 2}, {false, {{"a", std::string("x")}}, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreBatch merged = c.older;
        merged.mergeNewer(StoreBatch(c.newer));
        EXPECT_EQ(merged.wipe, c.merged.wipe);
        EXPECT_EQ(merged.writes, c.merged.writes);
        EXPECT_EQ(merged.last, c.merged.last);
        // Written at once, the merged batch leaves what the two leave one after the other.
        StoreEntries oneByOne = {{"z", 9}, {"a", 0}}, atOnce = oneByOne;
        // The starting entry z is in neither batch, so it shows whether a wipe took effect. In the
        // second case both ways must leave only c=3; a merge that lost the flag would leave z=9
        // and a=0 behind as well.
        c.older.applyTo(oneByOne);
        c.newer.applyTo(oneByOne);
        merged.applyTo(atOnce);
        EXPECT_EQ(atOnce, oneByOne);
    }
}

TEST_F(ProgressStoreTest, FlushesKeepTheirOrderAcrossAWipeWhileTheWriterIsHeldUp) {
    constexpr int kMany = 200;
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "another writer holds the file" : "the writer keeps up");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        auto s = reopen();
        // Declared outside the if so that the lock lasts through all the flushes of the held run;
        // in the other run no second connection is ever opened.
        std::optional<RawDb> other;
        if (held) {
            other.emplace(path_);
            other->exec("BEGIN IMMEDIATE");  // every commit fails until it ends; the batches pile up
            ::testing::internal::CaptureStderr();
        }
        s->setInt("a", 1);
        s->setInt("b", 1);
        s->flush();
        s->setInt("a", 2);
        s->flush();
        // Both a and b were stored before this wipe. Only b is stored again, so at the end a must
        // be gone and b must be 4; a wipe applied too late would also remove c.
        s->deleteAll();
        s->setInt("c", 3);
        s->flush();
        s->setInt("b", 4);
        s->flush();
        for (int i = 0; i < kMany; ++i) {
            s->setInt("n", i);
            s->flush();
        }
        if (held) {
            // Nothing could be committed under the lock, so waiting reports failure and the count
            // is still 0, yet every batch must be kept for the retry below.
            EXPECT_FALSE(s->waitIdle());
            EXPECT_EQ(s->flushCount(), 0u);
            other->exec("COMMIT");
            // Nothing has changed since the last flush, so this also shows that a save without new
            // values makes the writer try the waiting batches again.
            EXPECT_TRUE(save(*s));
            const std::string said = ::testing::internal::GetCapturedStderr();
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;  // the failure, the recovery
        }
        EXPECT_TRUE(s->waitIdle());
        // Four flushes come before the loop and 200 inside it, so 204 in both runs: flushes that
        // had to wait behind the lock still count one by one.
        EXPECT_EQ(s->flushCount(), 4u + kMany);
        EXPECT_EQ(s->savedInt("b"), 4);
        s.reset();
        auto again = reopen();
        EXPECT_FALSE(again->hasKey("a"));
        EXPECT_EQ(again->getInt("b"), 4);
        EXPECT_EQ(again->getInt("c"), 3);
        EXPECT_EQ(again->getInt("n"), kMany - 1);
    }
}

TEST_F(ProgressStoreTest, DestructorSavesWhatIsStillQueued) {
    constexpr int kMany = 300;
    for (const bool heldAtClose : {false, true}) {
        SCOPED_TRACE(heldAtClose ? "another writer holds the file at close" : "free file");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        auto s = reopen();
        s->setInt("unlock", -1);
        ASSERT_TRUE(save(*s));
        std::optional<RawDb> other;
        if (heldAtClose) {
            other.emplace(path_);
            other->exec("BEGIN IMMEDIATE");
        }
        for (int i = 0; i < kMany; ++i) {
            // The first 150 rounds write "before"; at i = 150 the wipe drops it, and the rest
            // write "unlock" up to 299. The reopened store must show the state after the wipe,
            // with "after" present and "before" gone.
            if (i == kMany / 2) {
                s->deleteAll();
                s->setString("after", "wipe");
            }
            s->setInt(i < kMany / 2 ? "before" : "unlock", i);
            s->flush();
        }
        ::testing::internal::CaptureStderr();
        // The store is closed inside the capture because the message about unsaved changes comes
        // from its destructor.
        s.reset();
        const std::string said = ::testing::internal::GetCapturedStderr();
        // Released only after the store has closed, so that no late attempt by the destructor can
        // get through and turn this into the free case.
        if (heldAtClose) other->exec("COMMIT");
        auto again = reopen();
        if (heldAtClose) {
            EXPECT_NE(said.find("closing with changes that could not be saved"), std::string::npos) << said;
            // The file keeps the state of the last good save, -1, whole: neither the wipe nor any
            // of the queued writes reached it in part.
            EXPECT_EQ(again->getInt("unlock"), -1);
            EXPECT_FALSE(again->hasKey("after"));
        } else {
            EXPECT_TRUE(said.empty()) << said;
            EXPECT_EQ(again->getInt("unlock"), kMany - 1);
            EXPECT_EQ(again->getString("after"), "wipe");
            EXPECT_FALSE(again->hasKey("before"));
        }
    }
}

// The log is left out of the copies on purpose, so each copy shows just what the main file holds.
// With SQLite's usual 4096-byte pages the 8 MiB value takes over 2000 pages, which would set off
// an automatic checkpoint if one were active.
TEST_F(ProgressStoreTest, OnlyCheckpointFillsTheMainFile) {
    auto s = reopen();
    // Far more than SQLite's automatic checkpoint threshold of 1000 pages.
    const std::string big(8 << 20, 'x');
    s->setString("big", big);
    ASSERT_TRUE(save(*s));
    const fs::path copy = dir_ / "copy.db";
    fs::copy_file(path_, copy);
    EXPECT_FALSE(ProgressStore::open(copy)->hasKey("big"));

    s->checkpoint();
    fs::copy_file(path_, copy, fs::copy_options::overwrite_existing);
    // Opening the first copy may have left a log beside it. It belongs to the old contents and
    // must not be applied to the new ones; removing a file that is not there is no error.
    fs::remove(withSuffix(copy, "-wal"));
    EXPECT_EQ(ProgressStore::open(copy)->getString("big"), big);
}

TEST_F(ProgressStoreTest, DamagedFilesAreMovedAsideNeverOverwritten) {
    auto storeWithProgress = [this] {
        // The returned store is still open with 777 unsaved; the caller decides when it closes,
        // and closing is what writes the file.
        auto s = reopen();
        s->setInt("unlock", 777);
        return s;
    };
    struct Case {
        const char* name;
        std::function<void()> damage;
        std::vector<std::string> files;  // suffixes of the files that must be moved, untouched
    };
    const std::vector<Case> cases = {
        {"zero-length file", [this] { writeBytes(path_, ""); }, {""}},
        {"random bytes",
         [this] {
             std::mt19937 rng(7);
             std::string junk(5000, '\0');
             for (char& c : junk) c = static_cast<char>(rng());
             writeBytes(path_, junk);
         },
         {""}},
        {"truncated database",
         [&] {
             // Closes the store at once, so the file is complete and no longer in use when it is
             // cut in half.
             storeWithProgress().reset();
             fs::resize_file(path_, fs::file_size(path_) / 2);
         },
         {""}},
        {"fails the integrity check",
         [this] {
             // An index that no longer matches its table: every read works, the check does not.
             RawDb raw(path_);
             // The index was built over column a and holds 1 for the row (1, 2), but the edited
             // schema says it covers b, where the row has 2. Ordinary SQL cannot make that edit;
             // writable_schema allows it.
             raw.exec("CREATE TABLE t(a, b); CREATE INDEX i ON t(a); INSERT INTO t VALUES(1, 2);"
                      "PRAGMA writable_schema = ON;"
                      "UPDATE sqlite_master SET sql = 'CREATE INDEX i ON t(b)' WHERE name = 'i';");
         },
         {""}},
        {"log whose database file is gone",
         [&] {
             auto s = storeWithProgress();
             ASSERT_TRUE(save(*s));
             // The log is read while the store is open because SQLite removes it when the last
             // connection closes. It is written back after the database file has been deleted.
             const std::string log = readBytes(withSuffix(path_, "-wal"));
             ASSERT_FALSE(log.empty());
             s.reset();
             fs::remove(path_);
             writeBytes(withSuffix(path_, "-wal"), log);
         },
         {"-wal"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The second round finds broken-1 taken and must leave it alone.
        std::vector<std::string> firstRound;
        // Round 2 damages the fresh store that round 1 left at the same path, and its files must
        // go to broken-2.
        for (int round = 1; round <= 2; ++round) {
            c.damage();
            std::vector<std::string> before;
            for (const std::string& suffix : c.files) before.push_back(readBytes(withSuffix(path_, suffix)));
            {
                auto s = reopen();
                EXPECT_TRUE(s->persistent());
                EXPECT_FALSE(s->hasKey("unlock"));
                s->setInt("inscore", round);
            }
            EXPECT_EQ(reopen()->getInt("inscore"), round);
            // The file's own suffix goes after the number, so a stray log ends up as
            // progress.db.broken-1-wal and still pairs with a database named progress.db.broken-1.
            const fs::path moved = withSuffix(path_, ".broken-" + std::to_string(round));
            for (std::size_t i = 0; i < c.files.size(); ++i) {
                ASSERT_TRUE(fs::exists(withSuffix(moved, c.files[i])));
                EXPECT_EQ(readBytes(withSuffix(moved, c.files[i])), before[i]);
            }
            if (round == 1) firstRound = before;
        }
        for (std::size_t i = 0; i < c.files.size(); ++i) {
            EXPECT_EQ(readBytes(withSuffix(withSuffix(path_, ".broken-1"), c.files[i])), firstRound[i]);
        }
    }
}

// The store must read what it can, keep changes in memory and leave the disk as it was. A file
// that cannot be written is not a damaged one, so it must not be moved aside either.
TEST_F(ProgressStoreTest, UnusablePathPlaysFromMemory) {
    const bool root = geteuid() == 0;  // root ignores permissions
    struct Case {
        const char* name;
        bool needsPermissions;
        std::function<void()> setup;
        int storedUnlock;  // what the file already held and must still show
    };
    const std::vector<Case> cases = {
        {"path is a directory", false, [this] { fs::create_directories(path_); }, 0},
        {"read-only file", true,
         [this] {
             // The temporary store is destroyed at the end of this statement, which saves the 90
             // before the file is made read-only.
             ProgressStore::open(path_)->setInt("unlock", 90);
             fs::permissions(path_, fs::perms::owner_read);
         },
         90},
        {"read-only directory", true,
         [this] {
             ProgressStore::open(path_)->setInt("unlock", 80);
             fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
         },
         80},
        {"read-only directory, no file yet", true,
         [this] { fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec); }, 0},
    };
    for (const Case& c : cases) {
        if (c.needsPermissions && root) continue;
        SCOPED_TRACE(c.name);
        // An earlier case may have left the folder read-only, and then its contents could not be
        // removed.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.setup();
        const std::string fileBefore = fs::is_regular_file(path_) ? readBytes(path_) : "";

        auto s = reopen();
        EXPECT_FALSE(s->persistent());
        EXPECT_EQ(s->path(), path_);
        EXPECT_EQ(s->getInt("unlock"), c.storedUnlock);
        s->setInt("unlock", 5);
        EXPECT_EQ(s->getInt("unlock"), 5);
        EXPECT_FALSE(s->flush());
        // Asked twice because the first refusal must not drop the pending change, after which a
        // second flush would find nothing to do and report success.
        EXPECT_FALSE(s->flush());
        EXPECT_EQ(s->flushCount(), 0u);
        s.reset();

        EXPECT_FALSE(fs::exists(withSuffix(path_, ".broken-1")));
        if (fs::is_regular_file(path_)) {
            EXPECT_EQ(readBytes(path_), fileBefore);
        }
    }
    // Skipping comes last so that the directory case, which needs no permissions, is still checked
    // when run as root.
    if (root) GTEST_SKIP() << "the read-only cases need a user that permissions apply to";
}

TEST_F(ProgressStoreTest, StoreThatStartsFromMemoryWritesEverythingOnceThePathWorks) {
    fs::create_directories(path_);
    auto s = reopen();
    s->setInt("unlock", 12);
    s->setString("sahnehafiza", "3");
    EXPECT_FALSE(s->flush());
    // This removes the directory standing in the file's place. It throws if the directory is not
    // empty, so it also shows that the store put nothing inside.
    fs::remove(path_);
    EXPECT_TRUE(save(*s));
    EXPECT_TRUE(s->persistent());
    // The refused flush does not count; its changes go out with the next one, so both values are
    // saved and the count is 1.
    EXPECT_EQ(s->flushCount(), 1u);
    s.reset();
    auto again = reopen();
    EXPECT_EQ(again->getInt("unlock"), 12);
    EXPECT_EQ(again->getString("sahnehafiza"), "3");
}

TEST_F(ProgressStoreTest, FailedFlushKeepsItsChangesAndSaysSoOnce) {
    auto s = reopen();
    s->setInt("unlock", 300);
    ASSERT_TRUE(save(*s));
    {
        RawDb other(path_);
        other.exec("BEGIN IMMEDIATE");  // another writer holds the file
        // The wipe and the write are one batch that fails as a whole. Had the wipe been forgotten
        // after the failure, "unlock" would still be 300 at the end.
        s->deleteAll();
        s->setInt("inscore", 41);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(save(*s));
        EXPECT_FALSE(save(*s));
        const std::string said = ::testing::internal::GetCapturedStderr();
        // Two failed saves in a row give one line: a failure is reported when it begins, not at
        // every attempt.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(path_.string()), std::string::npos) << said;
        other.exec("COMMIT");
    }
    EXPECT_TRUE(save(*s));
    // The first save and the batch that finally got through make 2; the attempts that failed in
    // between add nothing.
    EXPECT_EQ(s->flushCount(), 2u);
    s.reset();
    auto again = reopen();
    EXPECT_FALSE(again->hasKey("unlock"));
    EXPECT_EQ(again->getInt("inscore"), 41);
}

// The 10 existed only in the deleted file and is not among the pending changes, so the store has
// to write everything it holds in memory, not just the new "inscore".
TEST_F(ProgressStoreTest, FileRemovedWhilePlayingIsWrittenAnew) {
    auto s = reopen();
    s->setInt("unlock", 10);
    ASSERT_TRUE(save(*s));
    fs::remove(path_);
    s->setInt("inscore", 4);
    EXPECT_TRUE(save(*s));
    s.reset();
    auto again = reopen();
    EXPECT_EQ(again->getInt("unlock"), 10);
    EXPECT_EQ(again->getInt("inscore"), 4);
}

TEST_F(ProgressStoreTest, MalformedRowsAreReadAsTheirKindOrDropped) {
    struct Case {
        const char* key;
        const char* kind;
        const char* value;  // SQL literal
        std::optional<Value> expected;
    };
    // Only values that fit their kind exactly are kept: 3.0 becomes 3 but 3.5 is dropped.
    // 4294967296 is 2^32, which would turn into 0 if cut to 32 bits, and 1e300 is far beyond the
    // largest float, about 3.4e38.
    const std::vector<Case> cases = {
        {"textForInt", "'int'", "'12'", std::nullopt},
        {"wholeReal", "'int'", "3.0", Value{3}},
        {"fraction", "'int'", "3.5", std::nullopt},
        {"tooBig", "'int'", "4294967296", std::nullopt},
        {"noInt", "'int'", "NULL", std::nullopt},
        {"intForFloat", "'float'", "2", Value{2.0f}},
        {"beyondFloat", "'float'", "1e300", std::nullopt},
        {"textForFloat", "'float'", "'x'", std::nullopt},
        {"numberForText", "'text'", "5", Value{std::string("5")}},
        {"noText", "'text'", "NULL", std::nullopt},
        {"unknownKind", "'bool'", "1", std::nullopt},
        {"kindless", "NULL", "1", std::nullopt},
    };
    {
        RawDb raw(path_);
        // The kind and value columns have no declared type, so SQLite stores each literal as
        // given. With an INTEGER column, '12' would turn into a number and 3.0 into 3 before the
        // store ever saw them.
        raw.exec("CREATE TABLE progress(key TEXT PRIMARY KEY, kind, value)");
        for (const Case& c : cases) {
            // The parts are pasted in unescaped: keys must contain no apostrophe, while kind and
            // value bring their own quotes, which is how a bare NULL can be planted.
            raw.exec(std::string("INSERT INTO progress VALUES('") + c.key + "', " + c.kind + ", " + c.value + ")");
        }
        // SQLite allows NULL in a text primary key, so such a row can exist; it must not stop the
        // others from loading.
        raw.exec("INSERT INTO progress VALUES(NULL, 'int', 1)");
    }
    auto s = reopen();
    ASSERT_TRUE(s->persistent());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        if (c.expected) {
            expectHolds(*s, c.key, *c.expected);
        } else {
            EXPECT_FALSE(s->hasKey(c.key));
        }
    }
    // A key whose row was dropped on load must still be usable: the new value has to take the
    // place of the planted row, although the key is a primary key.
    s->setInt("textForInt", 8);
    s.reset();
    EXPECT_EQ(reopen()->getInt("textForInt"), 8);
}

}  // namespace

namespace {

TEST_F(ProgressStoreTest, SecondStoreOnTheSameFileStaysOffIt) {
    // A copy that was killed leaves its lock file behind; only a live holder counts.
    writeBytes(withSuffix(path_, ".lock"), "");
    auto first = reopen();
    ASSERT_TRUE(first->persistent());
    EXPECT_TRUE(first->refusal().empty()) << first->refusal();
    first->setInt("unlock", 300);
    ASSERT_TRUE(save(*first));

    auto second = reopen();
    EXPECT_FALSE(second->persistent());
    EXPECT_NE(second->refusal().find("in use by another copy of the game"), std::string::npos) << second->refusal();
    EXPECT_NE(second->refusal().find(path_.string()), std::string::npos) << second->refusal();
    // It read nothing, so it has nothing stale to write back.
    EXPECT_FALSE(second->hasKey("unlock"));
    second->setInt("unlock", 1);
    EXPECT_FALSE(second->flush());
    // Copied now because the second store is gone by the time the last line prints it.
    const std::string said = second->refusal();
    ::testing::internal::CaptureStderr();
    second.reset();
    // The unsaved 1 is given up without a word, unlike the closing message of a store that owned
    // its file: the refusal has already said that nothing would be saved.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    first->setInt("unlock", 301);
    first.reset();
    EXPECT_FALSE(fs::exists(withSuffix(path_, ".lock")));
    auto third = reopen();
    EXPECT_TRUE(third->refusal().empty()) << third->refusal();
    // 301 was never flushed, so it came from the first store's destructor; a 1 here would mean
    // that the second had written to the file after all.
    EXPECT_EQ(third->getInt("unlock"), 301);
    std::printf("[two stores] the second on one file: %s; after the first closed, a third reads %d\n",
                said.c_str(), third->getInt("unlock"));
}

// Someone restores a backup while the store is running. The restored file must win its place
// untouched, and the whole run must continue in a new file named progress.db.running-1.
TEST_F(ProgressStoreTest, FileReplacedWhilePlayingIsKeptAndThisRunGoesAside) {
    struct Case {
        const char* name;
        bool inPlace;       // the backup is copied over the file (same file, new contents) or moved in
        bool byCheckpoint;  // the next thing the store does: a checkpoint, or a save
    };
    const Case cases[] = {
        {"backup copied over the file, then a save", true, false},
        {"backup copied over the file, then a checkpoint", true, true},
        {"backup moved into place, then a save", false, false},
        {"backup moved into place, then a checkpoint", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const fs::path backup = dir_ / "backup.db";
        {
            // The block closes the backup's store, which brings everything into its main file.
            // Only that one file is copied or moved below, so values left in a log would be
            // missing.
            auto b = ProgressStore::open(backup);
            b->setInt("unlock", 777);
            b->setString("sahnehafiza", "backup");
        }
        auto s = reopen();
        s->setInt("unlock", 300);
        s->setString("sahnehafiza", "13pre");
        ASSERT_TRUE(save(*s));
        if (c.inPlace) {
            // Copying keeps the same file and changes its contents, while the rename below puts a
            // different file under the name, so a check of the file's identity alone would miss
            // this one.
            fs::copy_file(backup, path_, fs::copy_options::overwrite_existing);
        } else {
            fs::rename(backup, path_);
        }
        const std::string restored = readBytes(path_);
        s->setInt("unlock", 301);
        ::testing::internal::CaptureStderr();
        if (c.byCheckpoint) {
            s->flush();
            s->checkpoint();
        } else {
            EXPECT_TRUE(save(*s));
        }
        // Stored after the replacement has been dealt with and saved only by the destructor, so
        // closing must write to the file set aside and not go back to the original path. It must
        // not repeat the message either.
        s->setInt("inscore", 5);
        s.reset();
        const std::string said = ::testing::internal::GetCapturedStderr();

        const fs::path aside = withSuffix(path_, ".running-1");
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("replaced while the game ran"), std::string::npos) << said;
        EXPECT_NE(said.find(aside.string()), std::string::npos) << said;
        // The backup stays byte for byte; no log of the run was applied to it.
        EXPECT_EQ(readBytes(path_), restored);
        // SQLite would take a log left under this name for the backup's own when it opens the
        // file. Both checks come before the reopen below, because opening may change the files.
        EXPECT_FALSE(fs::exists(withSuffix(path_, "-wal")));
        auto kept = reopen();
        EXPECT_EQ(kept->getInt("unlock"), 777);
        EXPECT_EQ(kept->getString("sahnehafiza"), "backup");
        auto run = ProgressStore::open(aside);
        // The 13pre was saved to the original file before the swap, so finding it here next to 301
        // and 5 shows that the new file received all values and not just the later changes.
        EXPECT_EQ(run->getInt("unlock"), 301);
        EXPECT_EQ(run->getInt("inscore"), 5);
        EXPECT_EQ(run->getString("sahnehafiza"), "13pre");
        std::printf("[replaced store] %s: the file reads %d, the run's progress in %s reads %d\n", c.name,
                    kept->getInt("unlock"), aside.filename().c_str(), run->getInt("unlock"));
    }
}

}  // namespace
