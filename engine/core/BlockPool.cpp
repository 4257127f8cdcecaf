#include "engine/core/BlockPool.h"

#include <array>
#include <cstdlib>
#include <mutex>
#include <new>

#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_POOL_OFF 1
#endif
#endif

namespace engine {

#ifndef ENGINE_POOL_OFF
namespace {

constexpr std::size_t kChunk = std::size_t{2} << 20;
constexpr std::size_t kGrain = 16;  // blocks keep the general heap's alignment
constexpr std::size_t kLargest = 1024;  // larger blocks are rare: the general heap takes them
constexpr std::size_t kClasses = kLargest / kGrain;

struct FreeBlock {
    FreeBlock* next;
};

class Pool {
public:
    void* allocate(std::size_t size) {
        const std::size_t c = classOf(size);
        std::lock_guard lock(mutex_);
        if (FreeBlock* b = free_[c]) {
            free_[c] = b->next;
            return b;
        }
        const std::size_t bytes = (c + 1) * kGrain;
        if (left_ < bytes) grow();
        void* p = next_;
        next_ += bytes;
        left_ -= bytes;
        return p;
    }
    void release(void* p, std::size_t size) noexcept {
        const std::size_t c = classOf(size);
        std::lock_guard lock(mutex_);
        auto* b = static_cast<FreeBlock*>(p);
        b->next = free_[c];
        free_[c] = b;
    }

private:
    static std::size_t classOf(std::size_t size) { return (size == 0 ? 0 : size - 1) / kGrain; }
    void grow() {
        // What is left of the old chunk is too small for this class; the other classes do not
        // come back for it, which wastes under a kilobyte per chunk.
        void* chunk = std::aligned_alloc(kChunk, kChunk);
        if (!chunk) throw std::bad_alloc();
        madvise(chunk, kChunk, MADV_HUGEPAGE);  // a hint: without huge pages it is merely a chunk
        next_ = static_cast<char*>(chunk);
        left_ = kChunk;
    }

    std::mutex mutex_;
    std::array<FreeBlock*, kClasses> free_{};
    char* next_ = nullptr;
    std::size_t left_ = 0;
};

// Never destroyed: objects freed by other static destructors at exit still come back here.
Pool& pool() {
    static Pool* p = new Pool;
    return *p;
}

}  // namespace
#endif

void* BlockPool::allocate(std::size_t size) {
#ifdef ENGINE_POOL_OFF
    return ::operator new(size);
#else
    if (size > kLargest) return ::operator new(size);
    return pool().allocate(size);
#endif
}

void BlockPool::release(void* p, std::size_t size) noexcept {
    if (!p) return;
#ifdef ENGINE_POOL_OFF
    (void)size;
    ::operator delete(p);
#else
    if (size > kLargest) {
        ::operator delete(p);
        return;
    }
    pool().release(p, size);
#endif
}

}  // namespace engine
