/*
 * Runs a shop screen straight from its tables. The constructor sizes the rows and markers,
 * reflectScheme binds them to the field names of the table and registers an operation per item and
 * per pick, and onUpdate then redraws the whole screen from the store. Purchases and picks write
 * codes, flags and the balance to the store, and the next update turns these into what the player
 * sees. Row i belongs to item i of the table, and markers_[s] to marker set s.
 */
#include "Assets/Scripts/Menus/ShopScheme.h"

#include <cstring>

#include "Assets/Scripts/Shared/Balance.h"
#include "Assets/Scripts/Shared/NumberedNames.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace {

constexpr int kLastChoiceCode = 9;

// An empty reference is skipped, so a scene may leave out parts of a shop.
void show(const engine::RefBase& r, bool shown) {
    if (engine::GameObject* o = r.object()) o->setActive(shown);
}

// Returns a 0-based marker, or -1 for none. With firstCode 2 and count 3, code 4 gives marker 2,
// code 7 gives -1, and code 0 is decided by fallbackToFirst.
int markerFor(const ShopScheme::MarkerSet& s, int value) {
    if (value >= s.firstCode && value < s.firstCode + s.count) return value - s.firstCode;
    if (value >= 1 && value <= kLastChoiceCode) return -1;  // an item of another shop
    return s.fallbackToFirst ? 0 : -1;
}

}  // namespace

// The table is kept by reference and must outlive the shop.
ShopScheme::ShopScheme(const Table& table) : table_(table), rows_(table.items.size()) {
    for (const MarkerSet& s : table.markerSets) markers_.emplace_back(static_cast<std::size_t>(s.count));
}

void ShopScheme::reflectScheme(engine::Fields& f) {
    for (std::size_t s = 0; s < markers_.size(); ++s) {
        for (std::size_t i = 0; i < markers_[s].size(); ++i)
            f(numberedName(table_.markerSets[s].prefix, static_cast<int>(i) + 1), markers_[s][i]);
    }
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const Item& item = table_.items[i];
        f(item.buyField, rows_[i].buy);
        f(item.pickField, rows_[i].pick);
        f(item.labelField, rows_[i].progress);
        f(item.panelField, rows_[i].announcement);
    }
    f(table_.darkeningField, darkening_);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        f.visitOp({table_.items[i].buyOp, engine::OpArg::None,
                   [i](engine::Behaviour& b, const engine::OpArg&) { static_cast<ShopScheme&>(b).buy(i); }});
    }
    for (const Pick& p : table_.picks) {
        // p refers to an element of the table itself, not to a loop copy, so the operation can
        // still use it after this function returns.
        f.visitOp({p.op, engine::OpArg::None,
                   [&p](engine::Behaviour& b, const engine::OpArg&) { static_cast<ShopScheme&>(b).pick(p); }});
    }
}

void ShopScheme::onCreate() {
    ses_ = gameObject().getComponent<engine::AudioSource>();
    for (Row& row : rows_) show(row.pick, false);
}

void ShopScheme::onUpdate() {
    const engine::ProgressStore& store = runtime().store();
    // Read once, so that every row is judged against the same balance.
    const int b = balance::read(store);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const Item& item = table_.items[i];
        Row& row = rows_[i];
        const bool covered = b >= item.price;
        if (row.progress) row.progress->text = covered ? std::string() : balance::progressText(b, item.price);
        // Set once to its final state: switching a button off, even for a moment, drops a press
        // that is under way.
        if (row.buy) row.buy->setInteractable(covered);
        if (covered && table_.balanceOpensPick && row.pick) row.pick->setInteractable(true);
    }
    for (std::size_t s = 0; s < markers_.size(); ++s)
        showMarker(s, markerFor(table_.markerSets[s], store.getInt(table_.markerSets[s].key)));
    // Runs after the balance pass on purpose: an owned item keeps its pick button usable and its
    // progress text hidden even when the balance is below its price.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (store.getInt(table_.items[i].flag) != 1) continue;
        Row& row = rows_[i];
        show(row.buy, false);
        show(row.pick, true);
        if (row.pick) row.pick->setInteractable(true);
        show(row.progress, false);
    }
}

void ShopScheme::buy(std::size_t i) {
    if (i >= rows_.size()) return;
    const Item& item = table_.items[i];
    engine::ProgressStore& store = runtime().store();
    // Buttons are switched by the balance only in the shop's step, and several fingers can
    // release on buy buttons before it runs: the purchase itself must be covered.
    if (balance::read(store) < item.price) return;
    Row& row = rows_[i];
    if (table_.purchaseShowsPick) show(row.pick, true);
    show(row.buy, false);
    show(row.announcement, true);
    show(darkening_, true);
    start(kararan());
    remember(item.choiceKey, item.code);
    store.setInt(item.choiceKey, item.code);
    // The price goes in as a negative change, and the result is kept as the balance left.
    unlockscore = balance::change(store, -item.price);
    row.alindi = 1;
    store.setInt(item.flag, 1);
}

// Only a flag of exactly 1 counts as owned; a shop without items counts as fully owned.
bool ShopScheme::allOwned() const {
    const engine::ProgressStore& store = runtime().store();
    for (const Item& item : table_.items)
        if (store.getInt(item.flag) != 1) return false;
    return true;
}

void ShopScheme::pick(const Pick& p) {
    const MarkerSet& set = table_.markerSets[static_cast<std::size_t>(p.set)];
    if (p.stores) {
        // The inverse of markerFor, so the next update shows this same marker again.
        const int code = set.firstCode + p.marker;
        remember(set.key, code);
        runtime().store().setInt(set.key, code);
    }
    showMarker(static_cast<std::size_t>(p.set), p.marker);
    if (ses_) ses_->play();
}

// A marker of -1 equals no index and hides the whole set.
void ShopScheme::showMarker(std::size_t set, int marker) {
    auto& list = markers_[set];
    for (std::size_t i = 0; i < list.size(); ++i) show(list[i], static_cast<int>(i) == marker);
}

// Compares the text of the key, not its address; any key other than the fighter's counts as an
// upgrade.
void ShopScheme::remember(const char* key, int code) {
    (std::strcmp(key, "hangioyuncu") == 0 ? playerdeger : upgradedeger) = code;
}

engine::Sequence ShopScheme::kararan() {
    co_await wait(2.5f);
    show(darkening_, false);
    // Clears every row, because the sequence is not told which item was bought.
    for (Row& row : rows_) show(row.announcement, false);
}
