/*
 * Hands out zeroed heap blocks and records each live one in a map keyed by address that owns its
 * bytes; GlobalSize looks a block up there and GlobalFree erases its entry, which frees it.
 */
#include "memory_block.h"

#include <map>
#include <memory>
#include <new>

namespace platform {

namespace {
struct Block {
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t size = 0;
};
std::map<const uint8_t*, Block>& liveBlocks() {
    static std::map<const uint8_t*, Block> blocks;
    return blocks;
}
uint32_t& allocLimit() {
    static uint32_t limit = 0;
    return limit;
}
}  // namespace

uint8_t* GlobalAlloc(uint32_t bytes) {
    if (allocLimit() != 0 && bytes > allocLimit()) return nullptr;
    // Zero bytes becomes one, so each block has a distinct address to key the map.
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[bytes == 0 ? 1 : bytes]());
    if (!block) return nullptr;
    uint8_t* address = block.get();
    liveBlocks()[address] = Block{std::move(block), bytes == 0 ? 1 : bytes};
    return address;
}

void GlobalFree(uint8_t* block) {
    liveBlocks().erase(block);
}

uint32_t GlobalSize(const uint8_t* address) {
    auto it = liveBlocks().find(address);
    return it == liveBlocks().end() ? 0 : it->second.size;
}

void setGlobalAllocLimitForTesting(uint32_t bytes) {
    allocLimit() = bytes;
}

}  // namespace platform
