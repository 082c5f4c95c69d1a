#pragma once
// The nodes of one decoded message tree, carved one after another from a few large blocks
// instead of one heap allocation each. Each node keeps the arena through its shared_ptr control
// block (std::allocate_shared with node_allocator); the blocks go back to the heap when the last
// node of the tree is released, on whichever thread that happens.
//
// Threads: one thread builds (take, seal); after seal, nodes are released on any thread.
#include "sio_message.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace sio {

class node_arena
{
public:
    // An arena for the tree of a JSON text of about textBytes bytes.
    static node_arena *create(size_t textBytes);

    node_arena(const node_arena &) = delete;
    node_arena &operator=(const node_arena &) = delete;

    // Building thread only, before seal().
    void *take(size_t bytes, size_t alignment);
    // Any thread: one node taken earlier is no longer used. A thread counts the nodes it releases
    // from one arena and hands them back together: when that count covers every node, when it
    // releases a node of another arena, or when it ends. An arena whose nodes went on several
    // threads may so outlive its last node until then.
    void give_back(void *node, size_t bytes) noexcept;
    // Any thread: that many nodes are no longer used.
    void release(int64_t nodes) noexcept;
    // The builder is done: the arena goes when its last node does (now, when none is left).
    void seal() noexcept;

private:
    struct block
    {
        block *next;
        size_t size;
    };

    explicit node_arena(size_t firstBlockBytes) : m_nextBlockBytes(firstBlockBytes) {}
    ~node_arena();
    void add_block(size_t atLeast);

    // Stands for the builder until seal(): no count of released nodes reaches it.
    static constexpr int64_t building = int64_t(1) << 62;

    std::atomic<int64_t> m_live{building};
    // Building thread only.
    int64_t m_taken = 0;
    block *m_blocks = nullptr;
    char *m_next = nullptr;
    char *m_end = nullptr;
    size_t m_nextBlockBytes;
};

template <class T>
class node_allocator
{
public:
    using value_type = T;

    explicit node_allocator(node_arena *arena) noexcept : m_arena(arena) {}
    template <class U>
    node_allocator(const node_allocator<U> &other) noexcept : m_arena(other.arena())
    {
    }

    T *allocate(size_t n) { return static_cast<T *>(m_arena->take(n * sizeof(T), alignof(T))); }
    void deallocate(T *p, size_t n) noexcept { m_arena->give_back(p, n * sizeof(T)); }
    node_arena *arena() const noexcept { return m_arena; }

    template <class U>
    bool operator==(const node_allocator<U> &other) const noexcept
    {
        return m_arena == other.arena();
    }
    template <class U>
    bool operator!=(const node_allocator<U> &other) const noexcept
    {
        return m_arena != other.arena();
    }

private:
    node_arena *m_arena;
};

template <class T, class... Args>
message::ptr make_node(node_arena &arena, Args &&...args)
{
    return std::allocate_shared<T>(node_allocator<T>(&arena), std::forward<Args>(args)...);
}

} // namespace sio
