#pragma once
#include <cstddef>

namespace engine {

// Where objects and components live: small blocks carved from 2 MiB chunks that the kernel may
// back with huge pages. A crowd of thousands is read every frame, object by object; spread
// over the general heap its pages missed the address cache on almost every object. Freed
// blocks are reused by the next block of their size; chunks stay for the process's life.
// Thread-safe. Under AddressSanitizer every block comes from the general heap, so that misuse
// of a freed object is still caught.
class BlockPool {
public:
    static void* allocate(std::size_t size);
    static void release(void* p, std::size_t size) noexcept;
};

// Gives a class its blocks from the pool; its size must be the one it was allocated with,
// which C++ passes for any class with a virtual destructor, or the class itself.
struct PooledBlocks {
    static void* operator new(std::size_t size) { return BlockPool::allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { BlockPool::release(p, size); }
};

}  // namespace engine
