/*
 * Derives an object's size and its coordinate conversions from contentBounds and from the x, y and
 * scale fields of the object and its ancestors. Width and height setters change only the scale,
 * never the position.
 */
#include "kit/DisplayObject.h"

#include "kit/DisplayObjectContainer.h"

#include <cmath>
#include <vector>

namespace kit {

double DisplayObject::width() const {
    const std::optional<Bounds> bounds = contentBounds();
    // fabs keeps the size positive for a mirrored object: content 10 wide at scaleX -2 reports
    // width 20.
    return bounds ? (bounds->right - bounds->left) * std::fabs(scaleX_) : 0.0;
}

double DisplayObject::height() const {
    const std::optional<Bounds> bounds = contentBounds();
    return bounds ? (bounds->bottom - bounds->top) * std::fabs(scaleY_) : 0.0;
}

void DisplayObject::setWidth(double width) {
    const std::optional<Bounds> bounds = contentBounds();
    // Content of zero width would divide by zero, so the scale is kept unchanged in that case as
    // well as when there is no content.
    if (bounds && bounds->right > bounds->left) {
        scaleX_ = width / (bounds->right - bounds->left);
    }
}

void DisplayObject::setHeight(double height) {
    const std::optional<Bounds> bounds = contentBounds();
    if (bounds && bounds->bottom > bounds->top) {
        scaleY_ = height / (bounds->bottom - bounds->top);
    }
}

Stage* DisplayObject::stage() const {
    // const_cast is needed because asStage is a non-const virtual; the root counts as a stage only
    // if it overrides asStage.
    auto* node = const_cast<DisplayObject*>(this);
    while (node->parent_ != nullptr) {
        node = node->parent_;
    }
    return node->asStage();
}

Point DisplayObject::globalToLocal(Point global) const {
    // Undo the placements from the outermost container inwards. The stage
    // itself is not placed.
    std::vector<const DisplayObject*> chain;
    // Stopping when parent_ is null leaves the root out of the chain, so the stage's own x and
    // scale never apply. Example: a child at x 10, scaleX 2, directly on the stage maps global x
    // 30 to (30 - 10) / 2 = 10.
    for (const DisplayObject* node = this; node != nullptr && node->parent_ != nullptr;
         node = node->parent_) {
        chain.push_back(node);
    }
    Point p = global;
    // Walking from the outermost object inwards undoes placements in the reverse of the order
    // localToGlobal applies them; that same child maps local 10 back to 10 * 2 + 10 = 30.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        p.x = (p.x - (*it)->x_) / (*it)->scaleX_;
        p.y = (p.y - (*it)->y_) / (*it)->scaleY_;
    }
    return p;
}

Point DisplayObject::localToGlobal(Point local) const {
    Point p = local;
    for (const DisplayObject* node = this; node != nullptr && node->parent_ != nullptr;
         node = node->parent_) {
        p.x = p.x * node->scaleX_ + node->x_;
        p.y = p.y * node->scaleY_ + node->y_;
    }
    return p;
}

} // namespace kit
