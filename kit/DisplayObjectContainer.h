#pragma once

// DisplayObjectContainer: a display object with children drawn in order, the
// last on top; Sprite and MovieClip are plain containers.

#include "kit/DisplayObject.h"

#include <memory>
#include <vector>

namespace kit {

class DisplayObjectContainer : public DisplayObject {
public:
    DisplayObjectContainer() = default;
    ~DisplayObjectContainer() override;

    // Appends the child on top, taking it from its previous parent, and returns
    // it. Raises kit::Error for a null child, the stage, or the container
    // itself or one of its ancestors.
    template <class T>
    std::shared_ptr<T> addChild(std::shared_ptr<T> child) {
        attach(std::static_pointer_cast<DisplayObject>(child));
        return child;
    }

    // The child at the index, or null when there is none.
    std::shared_ptr<DisplayObject> getChildAt(int index) const;
    int numChildren() const { return static_cast<int>(children_.size()); }
    // Takes the child out; null when it is not a child of this container.
    std::shared_ptr<DisplayObject> removeChild(const DisplayObject& child);

    std::optional<Bounds> contentBounds() const override;

private:
    void attach(const std::shared_ptr<DisplayObject>& child);

    std::vector<std::shared_ptr<DisplayObject>> children_;
};

class Sprite : public DisplayObjectContainer {};

class MovieClip : public Sprite {};

} // namespace kit
