/*
 * Owns children by shared_ptr in drawing order and keeps each child's parent_ back-pointer in
 * step: attach sets it, removeChild and the destructor clear it. contentBounds joins the
 * children's bounds after mapping each through the child's placement into this container's
 * coordinates.
 */
#include "kit/DisplayObjectContainer.h"

#include "kit/Stage.h"

#include <algorithm>

namespace kit {

DisplayObjectContainer::~DisplayObjectContainer() {
    // Clearing the back-pointers matters for children still held elsewhere, which would otherwise
    // point at a destroyed parent.
    for (const auto& child : children_) {
        child->parent_ = nullptr;
    }
}

void DisplayObjectContainer::attach(const std::shared_ptr<DisplayObject>& child) {
    if (!child) {
        throw Error("addChild: the child is null");
    }
    if (dynamic_cast<const Stage*>(child.get()) != nullptr) {
        throw Error("addChild: the stage cannot be a child");
    }
    // Walks from this container up through its ancestors; adding any of them as a child would make
    // a cycle.
    for (const DisplayObject* node = this; node != nullptr; node = node->parent()) {
        if (node == child.get()) {
            throw Error("addChild: a container cannot contain itself");
        }
    }
    // keep holds an owner while the child is taken from its previous parent. Re-adding a child to
    // the same container removes it and appends it again, which moves it to the top.
    const std::shared_ptr<DisplayObject> keep = child;
    if (DisplayObjectContainer* previous = child->parent_) {
        previous->removeChild(*child);
    }
    child->parent_ = this;
    children_.push_back(keep);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) {
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)];
}

// Matched by address; the owning pointer is returned so the caller can keep the removed child
// alive.
std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(const DisplayObject& child) {
    const auto it = std::find_if(children_.begin(), children_.end(),
                                 [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) {
        return nullptr;
    }
    std::shared_ptr<DisplayObject> removed = *it;
    children_.erase(it);
    removed->parent_ = nullptr;
    return removed;
}

std::optional<Bounds> DisplayObjectContainer::contentBounds() const {
    std::optional<Bounds> all;
    for (const auto& child : children_) {
        const std::optional<Bounds> inner = child->contentBounds();
        if (!inner) {
            continue;
        }
        // Both corners go through the child's placement, and min/max reorder them because a
        // negative scale swaps edges: x 5, scaleX -2 and content 0 to 3 give 5 and -1, so left -1,
        // right 5.
        const double x1 = child->x() + inner->left * child->scaleX();
        const double x2 = child->x() + inner->right * child->scaleX();
        const double y1 = child->y() + inner->top * child->scaleY();
        const double y2 = child->y() + inner->bottom * child->scaleY();
        const Bounds b{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
        // Children without content are skipped, so a container whose children all lack content
        // reports none.
        if (!all) {
            all = b;
        } else {
            all = Bounds{std::min(all->left, b.left), std::min(all->top, b.top),
                         std::max(all->right, b.right), std::max(all->bottom, b.bottom)};
        }
    }
    return all;
}

} // namespace kit
