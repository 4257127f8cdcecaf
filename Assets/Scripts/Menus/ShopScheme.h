#pragma once
#include <span>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Button;
class Label;
}  // namespace engine

// The scheme all three shops follow. Every item has a price against the balance "unlock", a
// purchase flag, and a choice code stored under the choice key when it is bought or picked; its
// row has a buy button (usable only while the balance covers the price, gone once bought), a
// pick button (shown once bought), a progress label and an announcement shown for 2.5 s over
// the shop's darkening panel. Markers show the current choice. The shop redraws all of it from
// the store every frame. A shop is its tables plus the few ways it differs (Table).
class ShopScheme : public engine::Behaviour {
public:
    // What a reference to any of the shops is called in content.
    static constexpr const char* kType = "ShopScheme";

    // One item on sale and the names of its row's fields and buy operation.
    struct Item {
        const char* flag;
        int price;
        const char* choiceKey;   // "hangioyuncu" or "hangiupgrade"
        int code;
        const char* buyOp;
        const char* buyField;
        const char* pickField;
        const char* labelField;
        const char* panelField;
    };
    // The markers of one choice key, named prefix1, prefix2, ...: marker i stands for code
    // firstCode + i. A code that another shop sells (1 to 9, outside this set) shows none; any
    // other value shows the first marker when fallbackToFirst, else none.
    struct MarkerSet {
        const char* key;
        int firstCode;
        int count;
        const char* prefix;
        bool fallbackToFirst;
    };
    // A pick operation: shows marker `marker` of set `set` alone; with `stores`, it also stores
    // that marker's code as the choice.
    struct Pick {
        const char* op;
        int set;
        int marker;
        bool stores;
    };
    struct Table {
        std::span<const Item> items;
        std::span<const MarkerSet> markerSets;
        std::span<const Pick> picks;
        const char* darkeningField;
        bool balanceOpensPick;   // a covered price makes the pick button interactable
        bool purchaseShowsPick;  // buying shows the pick button at once, not from the next frame
    };

    void onCreate() override;
    void onUpdate() override;

    // Operations for code and tests; buttons reach them by the names of the table. A purchase
    // the balance does not cover does nothing.
    void buy(std::size_t item);
    void pick(const Pick& p);
    // Whether every item on sale here is bought: nothing is left to point the player at.
    bool allOwned() const;

protected:
    explicit ShopScheme(const Table& table);
    void reflectScheme(engine::Fields& f);

    int playerdeger = 0;   // the fighter last bought here
    int upgradedeger = 0;  // the upgrade last picked or bought here
    int unlockscore = 0;   // the balance left after the last purchase here

private:
    struct Row {
        engine::Ref<engine::Button> buy;
        engine::Ref<engine::Button> pick;
        engine::Ref<engine::Label> progress;
        engine::Ref<engine::GameObject> announcement;
        int alindi = 0;  // bought here
    };

    void showMarker(std::size_t set, int marker);
    void remember(const char* key, int code);
    engine::Sequence kararan();

    const Table& table_;
    std::vector<Row> rows_;
    std::vector<std::vector<engine::Ref<engine::GameObject>>> markers_;  // per marker set
    engine::Ref<engine::GameObject> darkening_;
    engine::Ref<engine::AudioSource> ses_;
};
