#pragma once

// BroadPhase: the members of a pairwise pass (the hit and collision systems)
// sorted into buckets and laid into a uniform grid of cells, so that a visit
// tests only the members whose boxes may reach its own, in ID order, instead
// of every member. It only narrows the walk: the visit still tests each
// candidate with the values it reads at that moment, so what a pass calls
// back is what the walk over every member would call back.
//
// Built from the members at the start of a pass. Callbacks run during the pass
// may register, remove or change entities; the pass hands over what they
// touched (the entities in a ChangeLog, where it also notes the two entities
// of each call, which a callback may have changed in place) and the index
// places those again. It also remembers which entities were members when the
// current visit began, since the walk of a visit over every member would meet
// those only: one that leaves the members and comes back during the visit is
// still met, one that joins during the visit is not.
//
// A placement is conservative: every box the member can touch lies within its
// bounds. It also holds what the member's own visit starts from, so a visit
// need not look at its entity's records again: they change only through the
// entity (which the log tells) or in place within a call (whose two entities
// are placed again after it). Values a grid cannot hold (not finite, or beyond
// LIMIT) make the member `wide`, a candidate of every visit of its buckets, and
// a visit whose own box is such searches every member of its bucket; the
// visit's test then decides, so NaN and infinities give the same results as
// the full walk.

#include "src/ecs/ChangeLog.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace ecs {
class Entity;
class Snapshot;
class System;
} // namespace ecs

namespace ecs::systems {

class BroadPhase {
public:
    static constexpr std::size_t BUCKETS = 256;
    // The side of a cell, in level pixels.
    static constexpr double CELL = 32;
    // Coordinates and sizes beyond this are left to the wide lists.
    static constexpr double LIMIT = 1 << 30;

    // An axis-aligned box in level pixels, or `wide` for one the grid cannot hold.
    struct Bounds {
        bool wide = false;
        double minX = 0;
        double minY = 0;
        double maxX = 0;
        double maxY = 0;

        // The box of half sizes (halfWidth, halfHeight) centred on (x, y),
        // widened by a margin that covers the rounding of the tests; negative
        // half sizes count as 0.
        static Bounds around(double x, double y, double halfWidth, double halfHeight);
        bool operator==(const Bounds&) const = default;
    };

    // A set of buckets.
    class Buckets {
    public:
        void set(std::size_t b) { words_[b / 64] |= std::uint64_t{1} << (b % 64); }
        bool test(std::size_t b) const { return (words_[b / 64] >> (b % 64) & 1u) != 0; }
        bool none() const { return (words_[0] | words_[1] | words_[2] | words_[3]) == 0; }
        bool operator==(const Buckets&) const = default;
        // f(b) for each bucket b of the set, in increasing order.
        template <class F>
        void forEach(F f) const {
            for (std::size_t w = 0; w < words_.size(); ++w) {
                for (std::uint64_t bits = words_[w]; bits != 0; bits &= bits - 1) {
                    f(w * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
                }
            }
        }

    private:
        std::array<std::uint64_t, BUCKETS / 64> words_{};
    };

    // What a visit of a member starts from: whether it has what a visit
    // needs, the bucket its visit searches, and its own box.
    struct Own {
        bool present = false;
        std::size_t bucket = 0;
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
    };

    // Where a member takes part: the buckets whose visits it is a candidate of
    // (none leaves it out of every visit) and the bounds of its box; and what
    // its own visit starts from.
    struct Placement {
        Buckets buckets;
        Bounds bounds;
        Own own;
    };
    // Reads a member's placement from its components, as they are now.
    using Place = Placement (*)(const Entity& e);

    explicit BroadPhase(Place place) : place_(place) {}

    // The members at the start of a pass, each placed.
    void build(const Snapshot& members);
    // A visit begins: the members now are those its walk would meet.
    void beginVisit() { ++visit_; }
    // Places again the entries a and b (NONE for none) and every entity in the
    // log, as `system` now has them.
    void refresh(const ChangeLog& log, const System& system, std::uint32_t a, std::uint32_t b);
    // The entry of the k-th candidate of the last candidates() call, and of
    // the i-th member of the snapshot built from.
    std::uint32_t candidateEntry(std::size_t k) const { return found_[k]; }
    static std::uint32_t memberEntry(std::size_t i) { return static_cast<std::uint32_t>(i); }
    static constexpr std::uint32_t NONE = 0xFFFFFFFFu;
    // Counts every change of placement or membership since build.
    std::uint64_t version() const { return version_; }
    // What the visit of the i-th member of the snapshot starts from, as its
    // records are now (absent once it has left the members).
    Own own(std::size_t i) const { return entries_[i].member ? entries_[i].own : Own{}; }
    // Whether some member is a candidate in the bucket.
    bool searched(std::size_t bucket) const { return bucket < BUCKETS && used_.test(bucket); }

    // The candidates of a visit to `self` in `bucket` whose box lies within
    // `bounds`: members when the visit began, with an ID above `after`, in ID
    // order, `self` left out. FROM_FIRST lies below every ID (INT32_MIN
    // included: IDs wrap).
    void candidates(std::size_t bucket, const Bounds& bounds, std::int64_t after,
                    const Entity& self, std::vector<Entity*>& out);
    static constexpr std::int64_t FROM_FIRST =
        std::int64_t{std::numeric_limits<std::int32_t>::min()} - 1;

private:
    // More cells than this for one member make it wide; for one query, a
    // search of the whole bucket.
    static constexpr std::int64_t MAX_CELLS = 64;

    struct Cells {
        bool wide = true;
        std::int64_t x0 = 0;
        std::int64_t y0 = 0;
        std::int64_t x1 = 0;
        std::int64_t y1 = 0;
        bool operator==(const Cells&) const = default;
    };
    struct Entry {
        Entry(Entity* entity, std::int32_t id) : entity(entity), id(id) {}

        Entity* entity;
        std::int32_t id;
        // Items of other generations are stale.
        std::uint32_t gen = 0;
        bool member = true;
        // Whether it was a member when visit `changedIn` began, the visit in
        // which its membership last changed.
        bool memberAtVisit = true;
        std::uint64_t changedIn = 0;
        Buckets buckets;
        Bounds bounds;
        Cells cells;
        Own own;
    };
    struct Item {
        std::uint32_t entry;
        std::uint32_t gen;
        std::uint32_t next;
    };

    static Cells cellsOf(const Bounds& bounds);
    bool eligible(const Entry& e) const {
        return e.changedIn == visit_ ? e.memberAtVisit : e.member;
    }
    std::uint32_t find(std::int32_t id) const;
    void placeAgain(std::uint32_t entry, const System& system);
    // Lays the entry into the lists of its placement (under its generation).
    void insert(std::uint32_t entry, const Placement& placement);
    void push(std::uint32_t& head, std::uint32_t entry);
    // The head of the cell's list, made when `make` is set (NONE otherwise).
    std::uint32_t* cell(std::size_t bucket, std::int64_t x, std::int64_t y, bool make);
    void grow();
    // The eligible entries of a list whose bounds meet `bounds` (all of them
    // for wide bounds).
    void collect(std::uint32_t head, const Bounds& bounds, std::int64_t after, const Entity& self);

    Place place_;
    std::vector<Entry> entries_;
    // Entries made during the pass, sorted by ID: (ID, entry).
    std::vector<std::pair<std::int32_t, std::uint32_t>> joined_;
    // The entries built from the snapshot, in ID order: the first `built_`.
    std::size_t built_ = 0;
    std::vector<Item> items_;
    // Per bucket: every member in it, and the wide ones.
    std::vector<std::uint32_t> all_ = std::vector<std::uint32_t>(BUCKETS, NONE);
    std::vector<std::uint32_t> wide_ = std::vector<std::uint32_t>(BUCKETS, NONE);
    Buckets used_;
    // Open addressing: cell keys and the heads of their lists.
    std::vector<std::uint64_t> keys_;
    std::vector<std::uint32_t> heads_;
    std::size_t cellsUsed_ = 0;
    std::vector<std::uint32_t> found_;
    std::vector<std::int32_t> touched_;
    std::uint64_t visit_ = 0;
    std::uint64_t version_ = 0;
};

} // namespace ecs::systems
