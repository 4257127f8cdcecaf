#pragma once
#include "engine/store/StoreSync.h"

namespace engine {

// The browser's sync: the page copies the store's folder into IndexedDB (web/pre.js) and calls
// back when the copy has been written.
class PageSync final : public StoreSync {
public:
    PageSync() = default;
    ~PageSync() override;
    PageSync(const PageSync&) = delete;
    PageSync& operator=(const PageSync&) = delete;

    void start(Done done) override;
    // False where the page offers no copy (the headless game under node writes real files).
    static bool available();

private:
    int ticket_ = 0;  // the copy running, if any
};

}  // namespace engine
