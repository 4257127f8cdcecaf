// The store's durable count where a commit lasts only once a copy of the file has been made (the
// browser's IndexedDB): a stand-in sync that finishes when the test says, as the page's copy
// finishes in a later task.
#include "engine/store/SyncLedger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/store/ProgressStore.h"
#include "tests/support/TempDir.h"

namespace {

using engine::StoreEntries;
using engine::StoreSync;
using engine::SyncLedger;

struct Copies {
    std::mutex mutex;
    std::vector<StoreSync::Done> running;
    int started = 0;
    std::size_t most = 0;  // running at once, at the most
};

class HeldSync final : public StoreSync {
public:
    explicit HeldSync(std::shared_ptr<Copies> copies) : copies_(std::move(copies)) {}
    void start(Done done) override {
        const std::lock_guard lock(copies_->mutex);
        copies_->running.push_back(std::move(done));
        ++copies_->started;
        copies_->most = std::max(copies_->most, copies_->running.size());
    }

private:
    std::shared_ptr<Copies> copies_;
};

// Ends the oldest copy still running; false when none runs.
bool finish(Copies& copies, bool ok = true) {
    StoreSync::Done done;
    {
        const std::lock_guard lock(copies.mutex);
        if (copies.running.empty()) return false;
        done = std::move(copies.running.front());
        copies.running.erase(copies.running.begin());
    }
    done(ok);
    return true;
}

std::shared_ptr<const StoreEntries> entries(int unlock) {
    return std::make_shared<const StoreEntries>(StoreEntries{{"unlock", unlock}});
}

class SyncLedgerTest : public ::testing::Test {
protected:
    SyncLedger& ledger(bool withSync = true) {
        ledger_ = std::make_unique<SyncLedger>(withSync ? std::make_unique<HeldSync>(copies_) : nullptr,
                                               SyncLedger::Durable{0, entries(0)},
                                               [this](const SyncLedger::Durable& d) { heard_.push_back(d); });
        return *ledger_;
    }
    std::vector<std::uint64_t> heardCounts() const {
        std::vector<std::uint64_t> counts;
        for (const SyncLedger::Durable& d : heard_) counts.push_back(d.saved);
        return counts;
    }
    int heardUnlock() const { return std::get<int>(heard_.back().entries->at("unlock")); }

    std::shared_ptr<Copies> copies_ = std::make_shared<Copies>();
    std::vector<SyncLedger::Durable> heard_;
    std::unique_ptr<SyncLedger> ledger_;
};

TEST_F(SyncLedgerTest, WithoutASyncEveryCommitIsDurableAtOnce) {
    SyncLedger& l = ledger(false);
    l.committed(1, entries(5));
    l.committed(1, nullptr);  // a checkpoint: nothing new
    l.committed(2, entries(6));
    l.request();
    EXPECT_EQ(heardCounts(), (std::vector<std::uint64_t>{1, 2}));
    EXPECT_EQ(heardUnlock(), 6);
}

TEST_F(SyncLedgerTest, ACommitCountsOnlyOnceItsCopyHasFinished) {
    SyncLedger& l = ledger();
    l.committed(1, entries(5));
    EXPECT_TRUE(heard_.empty());
    ASSERT_TRUE(finish(*copies_));
    EXPECT_EQ(heardCounts(), std::vector<std::uint64_t>{1});
    EXPECT_EQ(heardUnlock(), 5);
    EXPECT_FALSE(finish(*copies_));  // nothing new: no copy
}

TEST_F(SyncLedgerTest, CommitsDuringACopyGetOneFollowUpCopyAfterIt) {
    SyncLedger& l = ledger();
    l.committed(1, entries(5));
    l.committed(2, entries(6));
    l.committed(2, nullptr);
    l.committed(3, entries(7));
    EXPECT_EQ(copies_->started, 1);
    // The first copy carries commit 1 only, though it may have seen more.
    ASSERT_TRUE(finish(*copies_));
    EXPECT_EQ(heardCounts(), std::vector<std::uint64_t>{1});
    EXPECT_EQ(heardUnlock(), 5);
    ASSERT_TRUE(finish(*copies_));
    EXPECT_EQ(heardCounts(), (std::vector<std::uint64_t>{1, 3}));
    EXPECT_EQ(heardUnlock(), 7);
    EXPECT_EQ(copies_->started, 2);
    EXPECT_EQ(copies_->most, 1u);
}

TEST_F(SyncLedgerTest, AFailedCopyCountsNothingAndIsTriedAgainWhenAsked) {
    SyncLedger& l = ledger();
    l.committed(1, entries(5));
    ASSERT_TRUE(finish(*copies_, false));
    EXPECT_TRUE(heard_.empty());
    EXPECT_FALSE(finish(*copies_));  // not tried again on its own, over and over
    l.request();
    ASSERT_TRUE(finish(*copies_));
    EXPECT_EQ(heardCounts(), std::vector<std::uint64_t>{1});
}

TEST_F(SyncLedgerTest, ACopyThatFailsWhileACommitWaitsIsFollowedByOneThatCarriesBoth) {
    SyncLedger& l = ledger();
    l.committed(1, entries(5));
    l.committed(2, entries(6));
    ASSERT_TRUE(finish(*copies_, false));
    ASSERT_TRUE(finish(*copies_));
    EXPECT_EQ(heardCounts(), std::vector<std::uint64_t>{2});
}

TEST_F(SyncLedgerTest, ARequestCopiesEvenWithNothingNewAndCountsNothingTwice) {
    SyncLedger& l = ledger();
    l.committed(1, entries(5));
    ASSERT_TRUE(finish(*copies_));
    l.request();  // the page is being left: the files as they are now (a checkpoint changed them)
    l.request();  // asked again while that copy runs
    ASSERT_TRUE(finish(*copies_));
    ASSERT_TRUE(finish(*copies_));
    EXPECT_FALSE(finish(*copies_));
    EXPECT_EQ(heardCounts(), std::vector<std::uint64_t>{1});
}

// The whole store on a real file, its writer thread and all: the count waits for the copy.
TEST(StoreSyncTest, FlushCountAndSavedValuesWaitForTheSync) {
    testing_support::TempDir dir("store_sync_test");
    ASSERT_FALSE(dir.path().empty());
    const auto path = dir.path() / "progress.db";
    auto copies = std::make_shared<Copies>();
    auto s = engine::ProgressStore::open(path, std::make_unique<HeldSync>(copies));
    s->setInt("unlock", 40);
    s->flush();
    ASSERT_TRUE(s->waitIdle());  // committed by SQLite
    EXPECT_EQ(s->flushCount(), 0u);
    EXPECT_EQ(s->savedInt("unlock", -1), -1);
    s->setInt("unlock", 41);
    s->flush();
    ASSERT_TRUE(s->waitIdle());
    ASSERT_TRUE(finish(*copies));  // the copy that began after the first commit
    s->waitIdle();
    EXPECT_EQ(s->flushCount(), 1u);
    EXPECT_EQ(s->savedInt("unlock"), 40);
    ASSERT_TRUE(finish(*copies));
    s->waitIdle();
    EXPECT_EQ(s->flushCount(), 2u);
    EXPECT_EQ(s->savedInt("unlock"), 41);
    // Leaving copies what is there now even with nothing new.
    s->leave();
    EXPECT_TRUE(finish(*copies));
    EXPECT_EQ(copies->most, 1u);
    s.reset();
    EXPECT_EQ(engine::ProgressStore::open(path, nullptr)->getInt("unlock"), 41);
}

}  // namespace
