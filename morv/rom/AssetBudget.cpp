/*
 * Keeps a running byte total against maxBytes_ and a chunk count. Every charge goes through
 * tryCharge, which commits only when the product and the sum fit in int64 and stay within the
 * limit; otherwise the charge methods throw.
 */
#include "morv/rom/AssetBudget.h"

#include "morv/Error.h"
#include "morv/rom/RomChunk.h"

#include <string>

namespace morv::rom {

void AssetBudget::addChunk(size_t nameBytes) {
    RomChunk::requireWithin(chunks_ + 1, RomLimits::MAX_CHUNKS, "Too many chunks");
    // If this charge throws, chunks_ is not increased, so the count stays in step with what was
    // charged.
    charge(RomLimits::CHUNK_BYTES + RomLimits::NAME_COPIES * static_cast<int64_t>(nameBytes));
    ++chunks_;
}

void AssetBudget::charge(int64_t count, int64_t each) {
    if (!tryCharge(count, each)) {
        throw Error(exceeded());
    }
}

void AssetBudget::charge(int64_t bytes, std::string_view what) {
    if (!tryCharge(1, bytes)) {
        throw Error(exceeded() + " (" + std::string(what) + ")");
    }
}

bool AssetBudget::tryCharge(int64_t count, int64_t each) {
    int64_t bytes = 0;
    int64_t total = 0;
    // A worked refusal: with a limit of 100 and 90 charged, 2 things of 6 bytes make 102, so false
    // is returned and charged_ stays 90.
    if (__builtin_mul_overflow(count, each, &bytes) ||
        __builtin_add_overflow(charged_, bytes, &total) || total > maxBytes_) {
        return false;
    }
    charged_ = total;
    return true;
}

std::string AssetBudget::exceeded() const {
    return "Decoded assets exceed " + std::to_string(maxBytes_) + " bytes";
}

} // namespace morv::rom
