#pragma once

// MemberBits: the set of systems an entity is a member of, by each system's
// small number, so that a re-proposal that changes nothing costs a bit test
// instead of a search of the member map. Kept by the systems alone.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ecs {

class MemberBits {
public:
    bool test(std::uint32_t bit) const {
        if (bit < 64) {
            return (low_ >> bit & 1u) != 0;
        }
        const std::size_t word = bit / 64 - 1;
        return word < high_.size() && (high_[word] >> (bit % 64) & 1u) != 0;
    }

    void set(std::uint32_t bit, bool value) {
        std::uint64_t* word = &low_;
        if (bit >= 64) {
            const std::size_t index = bit / 64 - 1;
            if (index >= high_.size()) {
                if (!value) {
                    return;
                }
                high_.resize(index + 1, 0);
            }
            word = &high_[index];
        }
        const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
        *word = value ? *word | mask : *word & ~mask;
    }

private:
    std::uint64_t low_ = 0;
    std::vector<std::uint64_t> high_;
};

} // namespace ecs
