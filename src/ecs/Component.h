#pragma once

// Component: the base of every component record. A component's identity is the
// full dotted name of its class; every component class declares it by deriving
// from ComponentOf:
//
//     class Pos : public ecs::ComponentOf<Pos, "ecs.components.Pos"> { ... };
//     class TilemapCollision
//         : public ecs::ComponentOf<TilemapCollision, "ecs.components.TilemapCollision",
//                                   Collision> { ... };
//
// The key is then available from the class (`Pos::classKey()`) and from an
// instance (`c.key()`). Names match exactly: a TilemapCollision is stored under
// its own name and is not found as a Collision.

#include "src/ecs/ComponentKey.h"

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <string_view>
#include <typeinfo>

namespace ecs {

class Component {
public:
    Component() = default;
    virtual ~Component() = default;

    // The key of the component's run-time class.
    virtual ComponentKey key() const = 0;
    // The full dotted class name, "ecs.components.Pos".
    std::string_view className() const { return key().name(); }
    // The text after the last ".": "Pos".
    std::string_view name() const { return key().shortName(); }

protected:
    Component(const Component&) = default;
    Component& operator=(const Component&) = default;
};

// A class name as a template argument: ComponentOf<Pos, "ecs.components.Pos">.
template <std::size_t N>
struct ClassName {
    char text[N];
    constexpr ClassName(const char (&name)[N]) { std::copy_n(name, N, text); }
    constexpr std::string_view view() const { return {text, N - 1}; }
};

template <class Self, ClassName Name, class Base = Component>
class ComponentOf : public Base {
public:
    using Base::Base;

    static ComponentKey classKey() {
        static const ComponentKey key = ComponentKey::forClass(Name.view(), typeid(Self));
        return key;
    }
    ComponentKey key() const override { return classKey(); }
};

template <class T>
concept ComponentClass = std::derived_from<T, Component> && requires {
    { T::classKey() } -> std::same_as<ComponentKey>;
};

// The keys of the given classes, in order: classes<Pos, Speed>().
template <ComponentClass... Ts>
ComponentClasses classes() {
    return ComponentClasses{Ts::classKey()...};
}

} // namespace ecs
