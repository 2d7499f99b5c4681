#include "src/ecs/systems/PlaySystem.h"

#include "src/ecs/Engine.h"
#include "src/ecs/Entity.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Play.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Remove.h"

#include <cstddef>
#include <memory>
#include <type_traits>
#include <variant>
#include <vector>

namespace ecs::systems {

using components::Direction;
using components::Play;
using components::Pos;
using components::Remove;
using components::Update;

namespace {

void apply(const Update& value, Entity& e, Engine* engine) {
    std::visit(
        [&](const auto& args) {
            using Args = std::decay_t<decltype(args)>;
            if constexpr (std::is_same_v<Args, Update::PosArgs>) {
                if (const auto pos = e.get<Pos>()) {
                    pos->x = args.x;
                    pos->y = args.y;
                }
            } else if constexpr (std::is_same_v<Args, Update::DirArgs>) {
                if (const auto dir = e.get<Direction>()) {
                    dir->dx = args.dx;
                    dir->dy = args.dy;
                }
            } else if constexpr (std::is_same_v<Args, Update::SpawnArgs>) {
                if (args.entity && engine) {
                    if (args.fired) {
                        args.fired->restore(*args.entity);
                    }
                    engine->addEntities({args.entity});
                }
            } else if constexpr (std::is_same_v<Args, Update::RunArgs>) {
                if (args.fn) {
                    args.fn();
                }
            } else if constexpr (std::is_same_v<Args, Update::RemoveArgs>) {
                e.add({std::make_shared<Remove>()});
            } else if constexpr (std::is_same_v<Args, Update::AddCmpsArgs>) {
                e.add(args.components);
            } else if constexpr (std::is_same_v<Args, Update::RmCmpsArgs>) {
                e.remove(args.components);
            }
        },
        value.value());
}

} // namespace

PlaySystem::PlaySystem() : UpdateSystem(classes<Play>()) {}

void PlaySystem::updateEntity(Entity& e, double) {
    const auto play = e.get<Play>();
    // A replay runs in the engine that registered the entity last: a newer
    // level that took the unit over replays it from its start, and an older
    // one still updated meanwhile (the outgoing screen under the iris) leaves
    // it where it stands instead of running its recording ahead.
    if (!play || e.engine() != engine()) {
        return;
    }
    // Held here: what the entry does may take the Play off the entity or
    // replace its recording.
    const std::shared_ptr<const components::Recording> data = play->data;
    const std::size_t length = data ? data->size() : 0;
    if (play->next >= 0 && static_cast<std::size_t>(play->next) >= length) {
        e.add({std::make_shared<Remove>()});
        return;
    }
    // A negative `next` (rewound too far) stands for frames without changes.
    if (play->next >= 0) {
        if (const auto& entry = (*data)[static_cast<std::size_t>(play->next)]) {
            // A copy: callbacks run while it is applied may change the recording.
            const std::vector<Update> values = *entry;
            for (const Update& value : values) {
                apply(value, e, engine());
            }
        }
    }
    ++play->next;
}

} // namespace ecs::systems
