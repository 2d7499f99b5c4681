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
#include <memory>
#include <string_view>
#include <type_traits>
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

    // A new component of the same class with the same field values; records
    // and objects it holds by reference stay shared. Null for a class whose
    // values cannot be copied.
    virtual std::shared_ptr<Component> copy() const = 0;
    // Takes the field values of `other`, a component of the same class (as
    // copy() made it); whether it did (false for another class, or one whose
    // values cannot be assigned).
    virtual bool assign(const Component& other) = 0;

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

    std::shared_ptr<Component> copy() const override {
        if constexpr (std::is_copy_constructible_v<Self>) {
            return std::make_shared<Self>(static_cast<const Self&>(*this));
        } else {
            return nullptr;
        }
    }
    bool assign(const Component& other) override {
        if constexpr (std::is_copy_assignable_v<Self>) {
            const auto* same = dynamic_cast<const Self*>(&other);
            if (!same || other.key() != classKey()) {
                return false;
            }
            static_cast<Self&>(*this) = *same;
            return true;
        } else {
            return false;
        }
    }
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
