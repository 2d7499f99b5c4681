/*
 * build places every snapshot member, refresh places again what callbacks touched, and candidates
 * answers one visit's query. Each entry is pushed onto per-bucket lists (all_, wide_) and onto the
 * lists of the grid cells it covers, which an open-addressed table finds by bucket and cell. All
 * lists share items_. A moved entry gets a new generation and is pushed again instead of being
 * unlinked, so its old items stay behind and collect skips them.
 */
#include "src/ecs/systems/BroadPhase.h"

#include "src/ecs/Entity.h"
#include "src/ecs/Snapshot.h"
#include "src/ecs/System.h"

#include <algorithm>
#include <cmath>

namespace ecs::systems {

namespace {

// Far wider than the rounding of a test on values within LIMIT.
constexpr double MARGIN = 1.0 / 64;
// Bounds within LIMIT reach a magnitude of about 2^31, which divided by CELL 32 gives cell
// coordinates near 2^26, so the offset of 2^27 keeps them inside 28 bits.
constexpr int AXIS_BITS = 28;
constexpr std::int64_t AXIS_OFFSET = std::int64_t{1} << (AXIS_BITS - 1);
constexpr std::uint64_t AXIS_MASK = (std::uint64_t{1} << AXIS_BITS) - 1;

// The bucket sits above bit 56, x in bits 28 to 55 and y below, so distinct cells in range get
// distinct keys.
std::uint64_t keyOf(std::size_t bucket, std::int64_t x, std::int64_t y) {
    return static_cast<std::uint64_t>(bucket) << (2 * AXIS_BITS) |
           (static_cast<std::uint64_t>(x + AXIS_OFFSET) & AXIS_MASK) << AXIS_BITS |
           (static_cast<std::uint64_t>(y + AXIS_OFFSET) & AXIS_MASK);
}

// Mixes high bits into low ones, because the table keeps only the low bits; neighbouring cells
// then spread across slots.
std::size_t hashOf(std::uint64_t key) {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    return static_cast<std::size_t>(key);
}

bool within(double v) {
    return std::abs(v) <= BroadPhase::LIMIT;
}

// Whether two boxes meet (touching counts); a wide one meets every box.
bool meet(const BroadPhase::Bounds& a, const BroadPhase::Bounds& b) {
    return a.wide || b.wide ||
           (a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY);
}

} // namespace

BroadPhase::Bounds BroadPhase::Bounds::around(double x, double y, double halfWidth,
                                              double halfHeight) {
    // NaN fails every comparison, so it lands here too.
    if (!(within(x) && within(y) && within(halfWidth) && within(halfHeight))) {
        return Bounds{true};
    }
    // e.g. half sizes (8,4) at (100,50) give x from 91.984375 to 108.015625 and y from 45.984375
    // to 54.015625.
    const double hw = std::max(halfWidth, 0.0) + MARGIN;
    const double hh = std::max(halfHeight, 0.0) + MARGIN;
    return Bounds{false, x - hw, y - hh, x + hw, y + hh};
}

BroadPhase::Cells BroadPhase::cellsOf(const Bounds& bounds) {
    Cells cells;
    if (bounds.wide) {
        return cells;
    }
    // floor puts negative coordinates in the cell below, so -0.5 falls in cell -1; the box above
    // covers cells x 2..3, y 1..1.
    cells.x0 = static_cast<std::int64_t>(std::floor(bounds.minX / CELL));
    cells.y0 = static_cast<std::int64_t>(std::floor(bounds.minY / CELL));
    cells.x1 = static_cast<std::int64_t>(std::floor(bounds.maxX / CELL));
    cells.y1 = static_cast<std::int64_t>(std::floor(bounds.maxY / CELL));
    // A box of 9 by 8 cells (72) is wide, so it goes into one wide list instead of filling 72
    // cells.
    cells.wide = (cells.x1 - cells.x0 + 1) * (cells.y1 - cells.y0 + 1) > MAX_CELLS;
    return cells;
}

void BroadPhase::build(const Snapshot& members) {
    entries_.clear();
    joined_.clear();
    items_.clear();
    // Only buckets marked in used_ can hold heads, so resetting those clears all_ and wide_.
    used_.forEach([this](std::size_t b) {
        all_[b] = NONE;
        wide_[b] = NONE;
    });
    used_ = Buckets();
    // About one cell per member; the table stays at most half full.
    std::size_t capacity = 64;
    // The mask in cell() needs a power of two; e.g. 40 members need 160 slots, which gives 256.
    while (capacity < members.size() * 4) {
        capacity *= 2;
    }
    keys_.assign(capacity, 0);
    heads_.assign(capacity, NONE);
    cellsUsed_ = 0;
    visit_ = 0;
    version_ = 0;
    entries_.reserve(members.size());
    for (Entity& e : members) {
        entries_.emplace_back(&e, e.ID);
        // The entry's index equals the member's position in the snapshot, as memberEntry assumes.
        insert(static_cast<std::uint32_t>(entries_.size() - 1), place_(e));
    }
    // find's binary search over these relies on the snapshot being in ID order; later entries are
    // reached through joined_.
    built_ = entries_.size();
}

std::uint32_t BroadPhase::find(std::int32_t id) const {
    const auto first = entries_.begin();
    const auto last = first + static_cast<std::ptrdiff_t>(built_);
    const auto at =
        std::lower_bound(first, last, id, [](const Entry& e, std::int32_t v) { return e.id < v; });
    if (at != last && at->id == id) {
        return static_cast<std::uint32_t>(at - first);
    }
    // (id, 0) sorts before every pair with that ID, so lower_bound lands on the first of them.
    const auto later = std::lower_bound(joined_.begin(), joined_.end(), std::make_pair(id, 0u));
    return later != joined_.end() && later->first == id ? later->second : NONE;
}

void BroadPhase::refresh(const ChangeLog& log, const System& system, std::uint32_t a,
                         std::uint32_t b) {
    // The call's two entities are known by their entries; an entity is often
    // touched more than once by one call: placed once.
    touched_.assign(log.ids().begin(), log.ids().end());
    // The call's two entries are placed even when the log omits them, then dropped from the list
    // so they are not placed twice.
    for (const std::uint32_t known : {a, b}) {
        if (known != NONE) {
            placeAgain(known, system);
            touched_.erase(std::remove(touched_.begin(), touched_.end(), entries_[known].id),
                           touched_.end());
        }
    }
    // Repeated IDs collapse, so each entity is placed once, in ID order.
    std::sort(touched_.begin(), touched_.end());
    touched_.erase(std::unique(touched_.begin(), touched_.end()), touched_.end());
    for (const std::int32_t id : touched_) {
        std::uint32_t index = find(id);
        // An ID the system's entity map no longer holds is skipped.
        if (index == NONE) {
            Entity* const now = system.ent_map().find(id);
            if (now == nullptr) {
                continue;
            }
            // Joined during this visit: its walk would not have met it.
            Entry& joined = entries_.emplace_back(now, id);
            // Because changedIn is this visit, eligible() reads memberAtVisit, which is false,
            // even after placeAgain makes it a member; from the next visit on it counts.
            joined.member = false;
            joined.memberAtVisit = false;
            joined.changedIn = visit_;
            index = static_cast<std::uint32_t>(entries_.size() - 1);
            // Inserted at its sorted place so that find's lower_bound stays valid.
            joined_.insert(
                std::upper_bound(joined_.begin(), joined_.end(), std::make_pair(id, index)),
                {id, index});
        }
        placeAgain(index, system);
    }
}

void BroadPhase::placeAgain(std::uint32_t index, const System& system) {
    Entry& entry = entries_[index];
    // An entity the index knows stays alive through the pass (see Snapshot).
    const bool member = system.isMember(*entry.entity);
    if (member != entry.member) {
        // Only the first change within a visit saves the old membership, so leaving and rejoining
        // within one visit still reports the state at the visit's start.
        if (entry.changedIn != visit_) {
            entry.memberAtVisit = entry.member;
            entry.changedIn = visit_;
        }
        entry.member = member;
        ++version_;
    }
    // A non-member gets no buckets, so insert lays it in no list.
    const Placement placement = member ? place_(*entry.entity) : Placement{};
    entry.own = placement.own;
    // When the buckets and cells are unchanged, the existing items still reach it and nothing is
    // pushed again.
    if (placement.buckets == entry.buckets &&
        (entry.buckets.none() || cellsOf(placement.bounds) == entry.cells)) {
        // The same lists; a visit's candidates still depend on the bounds.
        if (!entry.buckets.none() && !(placement.bounds == entry.bounds)) {
            entry.bounds = placement.bounds;
            ++version_;
        }
        return;
    }
    // The new generation makes every item of the old placement stale.
    ++entry.gen;
    ++version_;
    insert(index, placement);
}

void BroadPhase::insert(std::uint32_t index, const Placement& placement) {
    Entry& entry = entries_[index];
    entry.own = placement.own;
    entry.buckets = placement.buckets;
    entry.bounds = placement.bounds;
    entry.cells = cellsOf(placement.bounds);
    // Without buckets the entry is in no list and is never a candidate.
    if (entry.buckets.none()) {
        return;
    }
    const Cells c = entry.cells;
    entry.buckets.forEach([&](std::size_t b) {
        used_.set(b);
        // all_ holds every entry of the bucket, for queries whose own box is wide.
        push(all_[b], index);
        // Wide entries skip the grid; every non-wide query walks this list.
        if (c.wide) {
            push(wide_[b], index);
            return;
        }
        for (std::int64_t y = c.y0; y <= c.y1; ++y) {
            for (std::int64_t x = c.x0; x <= c.x1; ++x) {
                push(*cell(b, x, y, true), index);
            }
        }
    });
}

// Pushes onto the front of the list, so a list runs newest first; items_ only grows until the next
// build.
void BroadPhase::push(std::uint32_t& head, std::uint32_t entry) {
    items_.push_back(Item{entry, entries_[entry].gen, head});
    head = static_cast<std::uint32_t>(items_.size() - 1);
}

std::uint32_t* BroadPhase::cell(std::size_t bucket, std::int64_t x, std::int64_t y, bool make) {
    // Lookups never grow the table; e.g. with 64 slots the 33rd cell doubles it to 128, which
    // invalidates earlier pointers into heads_.
    if (make && (cellsUsed_ + 1) * 2 > keys_.size()) {
        grow();
    }
    const std::uint64_t key = keyOf(bucket, x, y);
    const std::size_t mask = keys_.size() - 1;
    // Linear probing. A NONE head marks an empty slot, since the key value alone cannot tell an
    // empty slot from a used one.
    for (std::size_t i = hashOf(key) & mask;; i = (i + 1) & mask) {
        if (heads_[i] == NONE) {
            if (!make) {
                return nullptr;
            }
            keys_[i] = key;
            ++cellsUsed_;
            return &heads_[i];
        }
        if (keys_[i] == key) {
            return &heads_[i];
        }
    }
}

// Rehashes every occupied slot with the doubled mask; heads move with their keys, so the item
// lists stay intact.
void BroadPhase::grow() {
    std::vector<std::uint64_t> keys(keys_.size() * 2, 0);
    std::vector<std::uint32_t> heads(keys.size(), NONE);
    const std::size_t mask = keys.size() - 1;
    for (std::size_t j = 0; j < keys_.size(); ++j) {
        if (heads_[j] == NONE) {
            continue;
        }
        std::size_t i = hashOf(keys_[j]) & mask;
        while (heads[i] != NONE) {
            i = (i + 1) & mask;
        }
        keys[i] = keys_[j];
        heads[i] = heads_[j];
    }
    keys_ = std::move(keys);
    heads_ = std::move(heads);
}

void BroadPhase::collect(std::uint32_t head, const Bounds& bounds, std::int64_t after,
                         const Entity& self) {
    for (std::uint32_t i = head; i != NONE; i = items_[i].next) {
        const Item& item = items_[i];
        const Entry& entry = entries_[item.entry];
        // Keeps items of the current generation with IDs above after that are not the visitor,
        // were members at the visit's start, and whose boxes meet the query.
        if (item.gen == entry.gen && entry.id > after && entry.entity != &self && eligible(entry) &&
            meet(entry.bounds, bounds)) {
            found_.push_back(item.entry);
        }
    }
}

// A wide query walks all_, which already holds the wide entries; any other query walks wide_ and
// then each of its cells.
void BroadPhase::candidates(std::size_t bucket, const Bounds& bounds, std::int64_t after,
                            const Entity& self, std::vector<Entity*>& out) {
    out.clear();
    found_.clear();
    if (bucket >= BUCKETS || !used_.test(bucket)) {
        return;
    }
    const Cells c = cellsOf(bounds);
    if (c.wide) {
        collect(all_[bucket], bounds, after, self);
    } else {
        collect(wide_[bucket], bounds, after, self);
        for (std::int64_t y = c.y0; y <= c.y1; ++y) {
            for (std::int64_t x = c.x0; x <= c.x1; ++x) {
                // The lookup never creates a cell, so a cell nobody covers is skipped.
                if (const std::uint32_t* head = cell(bucket, x, y, false)) {
                    collect(*head, bounds, after, self);
                }
            }
        }
    }
    // An entry covering several cells is found once per cell; sorting by ID brings equal indices
    // together, so unique keeps one of each.
    std::sort(found_.begin(), found_.end(),
              [this](std::uint32_t l, std::uint32_t r) { return entries_[l].id < entries_[r].id; });
    found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
    // out follows the order of found_, so candidateEntry(k) names the entry of out[k].
    for (const std::uint32_t i : found_) {
        out.push_back(entries_[i].entity);
    }
}

} // namespace ecs::systems
