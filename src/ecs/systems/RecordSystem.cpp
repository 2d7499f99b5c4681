/*
 * Builds one frame per step for each entity with a Record and appends it to the record's
 * recording. The record's cur_cmps mirrors the entity's components as of the last step. Comparing
 * the two both ways yields the lost and gained sets, and the mirror is updated during the
 * comparison, so the next step starts from the current set.
 */
#include "src/ecs/systems/RecordSystem.h"

#include "src/ecs/Entity.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Record.h"

#include <memory>
#include <utility>
#include <vector>

namespace ecs::systems {

using components::Direction;
using components::Pos;
using components::Record;
using components::Update;

RecordSystem::RecordSystem() : UpdateSystem(classes<Record>()) {}

void RecordSystem::updateEntity(Entity& e, double) {
    const auto record = e.get<Record>();
    if (!record) {
        return;
    }
    const auto pos = e.get<Pos>();
    const auto dir = e.get<Direction>();
    std::vector<Update> frame;

    // Queued last comes first.
    while (!record->add.empty()) {
        // Popping from the back reverses the queue: with add holding a, b, c the frame starts c,
        // b, a. The queue is left empty, so each queued value is recorded once.
        frame.push_back(std::move(record->add.back()));
        record->add.pop_back();
    }

    // Keys are gathered first and erased after the loop, so cur_cmps is not changed while it is
    // being walked.
    std::vector<ComponentKey> lostKeys;
    std::vector<std::shared_ptr<Component>> lost;
    for (const auto& [key, component] : record->cur_cmps) {
        if (!e.has(key)) {
            lostKeys.push_back(key);
            lost.push_back(component);
        }
    }
    for (const ComponentKey key : lostKeys) {
        record->cur_cmps.erase(key);
    }
    if (!lost.empty()) {
        frame.push_back(Update::RM_CMPS(std::move(lost)));
    }

    std::vector<std::shared_ptr<Component>> gained;
    for (const auto& [key, component] : e.cmp_map()) {
        // The Record itself is never mirrored. On an entity's first step with Pos and Record, only
        // Pos is gained.
        if (key != Record::classKey() && !record->cur_cmps.contains(key)) {
            record->cur_cmps.set(key, component);
            gained.push_back(component);
        }
    }
    if (!gained.empty()) {
        frame.push_back(Update::ADD_CMPS(std::move(gained)));
    }

    // Position goes into every frame while a Pos exists, moved or not; direction goes in only when
    // it differs from its prev.
    if (pos) {
        frame.push_back(Update::POS(pos->x, pos->y));
    }
    if (dir && (dir->dx != dir->prev.dx || dir->dy != dir->prev.dy)) {
        frame.push_back(Update::DIR(dir->dx, dir->dy));
    }

    if (!record->updates) {
        // The recording is created on the entity's first frame.
        record->updates = std::make_shared<components::Recording>();
    }
    if (frame.empty()) {
        // Each call adds exactly one entry, an empty frame included.
        record->updates->push_back(std::nullopt);
    } else {
        record->updates->push_back(std::move(frame));
    }
}

} // namespace ecs::systems
