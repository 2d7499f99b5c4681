/*
 * Turns a Recording into one string per entry, so a test can compare a whole recording with a
 * vector literal. The text overloads nest: the Recording overload maps each entry through the
 * FrameEntry overload, which joins the per-value overload's words with single spaces.
 */
#pragma once

// Frame entries as text, so a recording reads as it was recorded:
// "SPAWN SPAWN RM_CMPS(Speed) ADD_CMPS(Sound) POS(1, 2) DIR(0, -1)", and
// "null" for an entry without changes.

#include "src/ecs/components/Update.h"

#include "morv/geom/Vec.h"

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace systems_test {

// Joins each component's name() with ", " in list order; an empty list gives an empty string, so
// an empty ADD_CMPS reads "ADD_CMPS()".
inline std::string names(const std::vector<std::shared_ptr<ecs::Component>>& components) {
    std::string out;
    for (const auto& c : components) {
        if (!out.empty()) {
            out += ", ";
        }
        out += c->name();
    }
    return out;
}

inline std::string text(const ecs::components::Update& value) {
    using ecs::components::Update;
    using morv::geom::formatFloat;
    // Dispatches on the alternative the variant holds; the final branch covers RmCmpsArgs and any
    // alternative not matched above. Coordinates go through formatFloat, so a whole number prints
    // without decimals, as in "POS(1, 2)".
    return std::visit(
        [](const auto& args) -> std::string {
            using Args = std::decay_t<decltype(args)>;
            if constexpr (std::is_same_v<Args, Update::PosArgs>) {
                return "POS(" + formatFloat(args.x) + ", " + formatFloat(args.y) + ")";
            } else if constexpr (std::is_same_v<Args, Update::DirArgs>) {
                return "DIR(" + formatFloat(args.dx) + ", " + formatFloat(args.dy) + ")";
            } else if constexpr (std::is_same_v<Args, Update::SpawnArgs>) {
                return "SPAWN";
            } else if constexpr (std::is_same_v<Args, Update::RunArgs>) {
                return "RUN";
            } else if constexpr (std::is_same_v<Args, Update::RemoveArgs>) {
                return "REMOVE";
            } else if constexpr (std::is_same_v<Args, Update::AddCmpsArgs>) {
                return "ADD_CMPS(" + names(args.components) + ")";
            } else {
                return "RM_CMPS(" + names(args.components) + ")";
            }
        },
        value.value());
}

inline std::string text(const ecs::components::FrameEntry& entry) {
    // An absent entry prints "null", which keeps it apart from an entry holding an empty vector;
    // that one prints as an empty string.
    if (!entry) {
        return "null";
    }
    std::string out;
    for (const auto& value : *entry) {
        // The separator goes before every value but the first, so "POS(1, 0) DIR(1, 0)" has no
        // leading or trailing space.
        if (!out.empty()) {
            out += ' ';
        }
        out += text(value);
    }
    return out;
}

inline std::vector<std::string> text(const ecs::components::Recording& recording) {
    std::vector<std::string> out;
    for (const auto& entry : recording) {
        out.push_back(text(entry));
    }
    return out;
}

} // namespace systems_test
