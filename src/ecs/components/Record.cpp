#include "src/ecs/components/Record.h"

#include "src/ecs/Entity.h"

namespace ecs::components {

Record::Record(const Entity& entity)
    : cur_cmps(entity.cmp_map()), updates(std::make_shared<Recording>()) {}

} // namespace ecs::components
