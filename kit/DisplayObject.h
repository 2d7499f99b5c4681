#pragma once

// DisplayObject: one node of the display list, placed at x, y in its parent and
// scaled by scaleX, scaleY (no rotation). Setting width or height scales the
// object so that its content takes that size. Display objects are shared:
// containers hold their children by std::shared_ptr and a child observes its
// parent.

#include "kit/EventDispatcher.h"

#include <optional>

namespace kit {

class DisplayObjectContainer;
class Stage;

struct Point {
    double x = 0;
    double y = 0;
};

// A rectangle by its edges, in some object's own coordinates.
struct Bounds {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

class DisplayObject : public EventDispatcher {
public:
    DisplayObject() = default;
    ~DisplayObject() override = default;

    double x() const { return x_; }
    double y() const { return y_; }
    void setX(double x) { x_ = x; }
    void setY(double y) { y_ = y; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    void setScaleX(double scale) { scaleX_ = scale; }
    void setScaleY(double scale) { scaleY_ = scale; }
    bool visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }

    // The size in the parent's coordinates: the content's size times the scale.
    double width() const;
    double height() const;
    // Scales the content to that size; an object without content keeps its scale.
    void setWidth(double width);
    void setHeight(double height);

    DisplayObjectContainer* parent() const { return parent_; }
    // The stage this object is on, or null while it is not on one.
    Stage* stage() const;

    // A point in stage coordinates in this object's own coordinates, and back.
    Point globalToLocal(Point global) const;
    Point localToGlobal(Point local) const;

    // The content's extent in this object's own coordinates; none when empty.
    virtual std::optional<Bounds> contentBounds() const { return std::nullopt; }

protected:
    virtual Stage* asStage() { return nullptr; }

private:
    friend class DisplayObjectContainer;

    double x_ = 0;
    double y_ = 0;
    double scaleX_ = 1;
    double scaleY_ = 1;
    bool visible_ = true;
    DisplayObjectContainer* parent_ = nullptr;
};

} // namespace kit
