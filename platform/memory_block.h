#pragma once
// Memory blocks the way the sound layer used them: taken and freed one by one,
// never moving while held. The size of a live block can be asked by its
// address, so the sound toolkit can check an image against the block it lies
// in instead of trusting a header.

#include <cstdint>

namespace platform {

// A zeroed block of `bytes` bytes (at least 1); null when it cannot be had.
uint8_t* GlobalAlloc(uint32_t bytes);
// Frees a block from GlobalAlloc; null and unknown addresses are ignored.
void GlobalFree(uint8_t* block);
// The size of the live block that starts at `address` (a block asked with 0
// bytes has 1), 0 for any other address.
uint32_t GlobalSize(const uint8_t* address);

// Tests make allocations above `bytes` fail (0: no limit).
void setGlobalAllocLimitForTesting(uint32_t bytes);

}  // namespace platform
