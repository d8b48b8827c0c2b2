/*
 * Counts line ends and finds the next line end in a byte range, sixteen bytes at a time where SSE2
 * is available and byte by byte for the remainder. CountLineEnds carries a carriage-return flag
 * through both loops, so a CR LF pair split across blocks or calls counts once.
 */
#include "common/line_count.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace DRAVCommon {

std::uint32_t CountLineEnds(const char* from, const char* to, bool& afterReturn) {
    std::uint64_t count = 0;
    bool cr = afterReturn;
#if defined(__SSE2__)
    // Sixteen bytes at a time: a carriage return ends a line, and so does a line
    // feed whose byte before is none. Counted in byte lanes, summed every 255 blocks.
    const __m128i returns = _mm_set1_epi8('\r');
    const __m128i feeds = _mm_set1_epi8('\n');
    while (to - from >= 16) {
        __m128i lanes = _mm_setzero_si128();
        for (int blocks = 0; blocks < 255 && to - from >= 16; ++blocks, from += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
            const __m128i isReturn = _mm_cmpeq_epi8(bytes, returns);
            const __m128i isFeed = _mm_cmpeq_epi8(bytes, feeds);
            // Shifts the return mask up one lane so each lane sees the byte before it; lane 0
            // takes that byte from `cr`, the last byte of the previous block.
            const __m128i returnBefore = _mm_or_si128(_mm_slli_si128(isReturn, 1), _mm_cvtsi32_si128(cr ? 0xFF : 0));
            // Matching lanes hold 0xFF, which is -1, so subtracting adds at most 1 per lane per
            // block; 255 blocks therefore cannot overflow a byte lane.
            lanes = _mm_sub_epi8(lanes, _mm_or_si128(isReturn, _mm_andnot_si128(returnBefore, isFeed)));
            cr = (_mm_movemask_epi8(isReturn) & 0x8000) != 0;
        }
        // _mm_sad_epu8 sums the eight lanes of each half into a 64-bit slot, and the two slots are
        // added.
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        count += static_cast<std::uint64_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<std::uint64_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    }
#endif
    for (; from != to; ++from) {
        if (*from == '\r') {
            ++count;
            cr = true;
        } else {
            count += *from == '\n' && !cr;
            cr = false;
        }
    }
    afterReturn = cr;
    // A count past 32 bits is clamped rather than wrapped.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(count, UINT32_MAX));
}

const char* FindLineEnd(const char* from, const char* to) {
#if defined(__SSE2__)
    const __m128i returns = _mm_set1_epi8('\r');
    const __m128i feeds = _mm_set1_epi8('\n');
    for (; to - from >= 16; from += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const int ends = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, returns), _mm_cmpeq_epi8(bytes, feeds)));
        // The lowest set mask bit marks the first line-end byte in the block.
        if (ends) return from + __builtin_ctz(static_cast<unsigned>(ends));
    }
#endif
    while (from != to && *from != '\n' && *from != '\r') ++from;
    return from;
}

}  // namespace DRAVCommon
