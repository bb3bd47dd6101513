#pragma once

#include <cstddef>
#include <cstdint>

namespace win {

/// The position record carried by a position-changed notification: seven 32-bit fields.
struct WINDOWPOS
{
    std::uint32_t hwnd = 0;
    std::uint32_t hwndInsertAfter = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    std::uint32_t flags = 0;
};
static_assert(sizeof(WINDOWPOS) == 28);

/// The leave-tracking request: four 32-bit fields.
struct TRACKMOUSEEVENT
{
    std::uint32_t cbSize = 0;
    std::uint32_t dwFlags = 0;
    std::uint32_t hwndTrack = 0;
    std::uint32_t dwHoverTime = 0;
};
static_assert(sizeof(TRACKMOUSEEVENT) == 16);

void RtlMoveMemory(void *destination, const void *source, std::size_t length);

} // namespace win
