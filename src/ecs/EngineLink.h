#pragma once

// EngineLink: how entities and systems refer back to their engine. The engine
// owns its link and clears it when it is destroyed, so a back-reference never
// dangles and never keeps an engine alive (entities outlive the levels that
// knew them: the replayed units of earlier attempts do).

namespace ecs {

class Engine;

struct EngineLink {
    Engine* engine;
};

} // namespace ecs
