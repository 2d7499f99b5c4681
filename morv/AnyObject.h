#pragma once

// AnyObject: a shared reference to any object whose update(dt) and
// render(frameBuffer) are looked up by name: the items of a state's update
// and render lists, and what a configuration's main returns. An operation
// the object lacks, or any operation of a null reference, raises "Null
// Function Pointer" when called. Two references are equal when they refer to
// the same object.

#include "morv/Fn.h"

#include <memory>
#include <type_traits>
#include <utility>

namespace morv {

class FrameBuffer;
class State;

class AnyObject {
public:
    using UpdateFn = Fn<void(double)>;
    using RenderFn = Fn<void(FrameBuffer&)>;

    AnyObject() = default;
    AnyObject(std::nullptr_t) {}

    template <class T>
    AnyObject(std::shared_ptr<T> object) {
        if (!object) {
            return;
        }
        if constexpr (requires(T & t, double dt) { t.update(dt); }) {
            T* raw = object.get();
            update_ = [raw](double dt) { raw->update(dt); };
        }
        if constexpr (requires(T & t, FrameBuffer & fb) { t.render(fb); }) {
            T* raw = object.get();
            render_ = [raw](FrameBuffer& fb) { raw->render(fb); };
        }
        if constexpr (std::is_base_of_v<State, T>) {
            state_ = object;
        }
        object_ = std::move(object);
    }

    // A new object made of the two functions; either may be empty.
    static AnyObject of(UpdateFn update, RenderFn render) {
        AnyObject any;
        any.object_ = std::make_shared<int>(0); // its identity
        any.update_ = std::move(update);
        any.render_ = std::move(render);
        return any;
    }

    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const AnyObject& other) const { return object_ == other.object_; }
    bool operator==(std::nullptr_t) const { return object_ == nullptr; }

    // The object keeps itself alive for the call: an item may remove itself.
    void update(double dt) const {
        std::shared_ptr<void> keep = object_;
        update_(dt);
    }
    void render(FrameBuffer& frameBuffer) const {
        std::shared_ptr<void> keep = object_;
        render_(frameBuffer);
    }

    bool hasUpdate() const { return static_cast<bool>(update_); }
    bool hasRender() const { return static_cast<bool>(render_); }

    // The object itself when it is a State, else null.
    const std::shared_ptr<State>& asState() const { return state_; }
    const std::shared_ptr<void>& get() const { return object_; }

private:
    std::shared_ptr<void> object_;
    UpdateFn update_;
    RenderFn render_;
    std::shared_ptr<State> state_;
};

} // namespace morv
