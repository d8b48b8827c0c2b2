#pragma once
// Room inside a brain for the clones of its AIs. Every tick each actor's brain
// leads to one of its AIs: made in the brain's own allocation, beside the fields
// the tick reads first, the AI costs no second trip to memory. An AI that does
// not fit (or a clone made with no room at all) goes on the heap instead.

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace DRAV {

class CAI;

class CAIRoom {
public:
    // No room: every clone goes on the heap.
    CAIRoom() = default;
    CAIRoom(std::byte* begin, std::size_t size) : m_begin(begin), m_size(size) {}

    // A new T of `args`, in the room when it fits, else on the heap (for `delete`).
    template <typename T, typename... Args>
    T* Make(Args&&... args) {
        static_assert(alignof(T) <= kAlignment, "an AI aligned past the room's alignment");
        const std::size_t at = (m_used + alignof(T) - 1) / alignof(T) * alignof(T);
        if (!m_begin || at + sizeof(T) > m_size) return new T(std::forward<Args>(args)...);
        T* made = ::new (static_cast<void*>(m_begin + at)) T(std::forward<Args>(args)...);
        m_used = at + sizeof(T);
        m_lastPlaced = made;
        return made;
    }

    // Where in the room the AI that Make last placed begins, as its `ai` pointer
    // points; false when `ai` is not that one (it went on the heap).
    bool PlacedAt(const CAI* ai, std::size_t& offset) const {
        if (!ai || ai != m_lastPlaced) return false;
        offset = static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(ai) -
                                          reinterpret_cast<std::uintptr_t>(m_begin));
        return true;
    }

    static constexpr std::size_t kAlignment = 16;

private:
    std::byte* m_begin = nullptr;
    std::size_t m_size = 0;
    std::size_t m_used = 0;
    const CAI* m_lastPlaced = nullptr;
};

}  // namespace DRAV
