#pragma once
#include <functional>
#include <memory>

namespace engine {

// Makes the store's committed file last where the file system is only memory (in a browser, a
// copy into IndexedDB). One copy runs at a time; it takes the files as they are when it starts,
// and DONE is called once it has finished: at once, or later from the page's event loop.
class StoreSync {
public:
    using Done = std::function<void(bool ok)>;
    virtual ~StoreSync() = default;
    virtual void start(Done done) = 0;

    // None where a commit is durable once SQLite returns (a real disk).
    static std::unique_ptr<StoreSync> forThisPlatform();
};

}  // namespace engine
