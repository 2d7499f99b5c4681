/*
 * Builds a level-exit zone: a Pos and an enemy-group hit box, unshifted, that reports player-group
 * boxes. The hit callback runs the stored callback only when the touching entity carries a
 * Controller and the callback is non-empty. Any other touch, or an empty callback, does nothing.
 */
#include "src/entities/End.h"

#include "src/ecs/components/Controller.h"
#include "src/ecs/components/Hitbox.h"
#include "src/ecs/components/Pos.h"

#include <memory>
#include <utility>
#include <vector>

namespace entities {

using namespace ecs::components;

End::End(double x, double y, double width, double height, morv::Fn<void()> callback)
    : ecs::Entity("End") {
    auto exitTest = [callback = std::move(callback)](ecs::Entity& other, double, double) {
        if (other.has<Controller>() && callback) {
            callback();
        }
    };
    add({std::make_shared<Pos>(x, y),
         std::make_shared<Hitbox>(HitGroup::ENEMY, std::vector<HitGroup>{HitGroup::PLAYER}, width,
                                  height, 0, 0, std::move(exitTest))});
}

} // namespace entities
