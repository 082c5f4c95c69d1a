#include "sio_node_arena.h"

#include <algorithm>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SIO_ARENA_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(SIO_ARENA_ASAN)
#define SIO_ARENA_ASAN 1
#endif
#ifdef SIO_ARENA_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace sio {

namespace {

constexpr size_t smallestBlock = 512;
constexpr size_t largestBlock = 256 * 1024;

// What each thread keeps between trees, plain values, as they stay readable while the thread's
// destructors run:
// - the largest block of the last arena it freed, for the next one it creates, so a steady
//   stream of trees takes no block from the heap;
// - the count of nodes it released from one arena, handed back in one step when it releases a
//   node of another arena, and at thread exit.
struct ThreadState
{
    void *spare;
    size_t spareSize;
    node_arena *pendingArena;
    int64_t pendingNodes;
    bool keeperSet;
    bool closed;  // the thread is ending: nothing more is kept
};
thread_local ThreadState t_state{};

struct Keeper
{
    ~Keeper()
    {
        ThreadState &state = t_state;
        state.closed = true;
        if (state.pendingArena) {
            node_arena *arena = state.pendingArena;
            state.pendingArena = nullptr;
            arena->release(state.pendingNodes);
        }
        ::operator delete(state.spare);
        state.spare = nullptr;
    }
};

// False once the thread is ending.
bool keeping(ThreadState &state)
{
    if (state.closed)
        return false;
    if (!state.keeperSet) {
        thread_local Keeper keeper;
        (void)keeper;
        state.keeperSet = true;
    }
    return true;
}

void *takeSpare(size_t &size)
{
    ThreadState &state = t_state;
    void *spare = state.spare;
    size = state.spareSize;
    state.spare = nullptr;
    state.spareSize = 0;
    return spare;
}

// The block is kept or freed.
void keepSpare(void *block, size_t size)
{
    ThreadState &state = t_state;
    if (size <= state.spareSize || !keeping(state)) {
        ::operator delete(block);
        return;
    }
    ::operator delete(state.spare);
    state.spare = block;
    state.spareSize = size;
}

} // namespace

node_arena *node_arena::create(size_t textBytes)
{
    // A number or an empty string takes a node of about 48 bytes for 2 bytes of text; most texts
    // hold longer values, so 8 bytes of node per byte of text rarely leaves the first block.
    const size_t first = std::clamp(textBytes * 8, smallestBlock, largestBlock);
    return new node_arena(first);
}

node_arena::~node_arena()
{
    block *largest = nullptr;
    for (block *b = m_blocks; b;) {
        block *next = b->next;
#ifdef SIO_ARENA_ASAN
        ASAN_UNPOISON_MEMORY_REGION(b, b->size);
#endif
        if (!largest || b->size > largest->size) {
            ::operator delete(largest);
            largest = b;
        } else {
            ::operator delete(b);
        }
        b = next;
    }
    if (largest)
        keepSpare(largest, largest->size);
}

void node_arena::add_block(size_t atLeast)
{
    size_t size = std::max(m_nextBlockBytes, atLeast + sizeof(block) + alignof(std::max_align_t));
    m_nextBlockBytes = std::min(largestBlock, m_nextBlockBytes * 2);
    size_t spareSize = 0;
    void *memory = m_blocks ? nullptr : takeSpare(spareSize);
    if (memory && spareSize >= size) {
        size = spareSize;
    } else {
        if (memory)
            keepSpare(memory, spareSize);
        memory = ::operator new(size);
    }
    block *b = static_cast<block *>(memory);
    b->next = m_blocks;
    b->size = size;
    m_blocks = b;
    m_next = reinterpret_cast<char *>(b) + sizeof(block);
    m_end = reinterpret_cast<char *>(b) + size;
}

void *node_arena::take(size_t bytes, size_t alignment)
{
    auto aligned = [alignment](char *p) {
        const auto address = reinterpret_cast<uintptr_t>(p);
        return reinterpret_cast<char *>((address + alignment - 1) & ~(uintptr_t(alignment) - 1));
    };
    char *p = m_next ? aligned(m_next) : nullptr;
    if (!p || p > m_end || static_cast<size_t>(m_end - p) < bytes) {
        add_block(bytes + alignment);
        p = aligned(m_next);
    }
    m_next = p + bytes;
    ++m_taken;
    return p;
}

void node_arena::give_back(void *node, size_t bytes) noexcept
{
#ifdef SIO_ARENA_ASAN
    // A node used after its release is then reported as such.
    ASAN_POISON_MEMORY_REGION(node, bytes);
#else
    (void)node;
    (void)bytes;
#endif
    ThreadState &state = t_state;
    if (state.pendingArena != this) {
        if (state.pendingArena) {
            node_arena *previous = state.pendingArena;
            state.pendingArena = nullptr;
            previous->release(state.pendingNodes);
        }
        if (!keeping(state)) {
            release(1);
            return;
        }
        state.pendingArena = this;
        state.pendingNodes = 0;
    }
    // A tree let go whole on this thread goes at its last node. (Every node was taken before the
    // tree was handed out, so m_taken is final wherever a node is released.)
    if (++state.pendingNodes == m_taken) {
        state.pendingArena = nullptr;
        release(state.pendingNodes);
    }
}

void node_arena::release(int64_t nodes) noexcept
{
    if (m_live.fetch_sub(nodes, std::memory_order_acq_rel) == nodes)
        delete this;
}

void node_arena::seal() noexcept
{
    const int64_t change = m_taken - building;
    if (m_live.fetch_add(change, std::memory_order_acq_rel) + change == 0)
        delete this;
}

} // namespace sio
