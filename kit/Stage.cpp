/*
 * Flattens the display tree into stage-space rectangles for backends. collect walks visible nodes
 * depth first in child order, stops at each bitmap and descends into containers, carrying the
 * accumulated origin and scale.
 */
#include "kit/Stage.h"

#include "kit/Bitmap.h"

namespace kit {

namespace {

void collect(const DisplayObject& node, double originX, double originY, double scaleX,
             double scaleY, std::vector<StageBitmap>& out) {
    if (!node.visible()) {
        return;
    }
    // A bitmap ends the walk even without data; one with no bitmapData adds nothing.
    if (const auto* bitmap = dynamic_cast<const Bitmap*>(&node)) {
        if (const auto& data = bitmap->bitmapData()) {
            out.push_back(StageBitmap{data, originX, originY, data->width() * scaleX,
                                      data->height() * scaleY});
        }
        return;
    }
    if (const auto* container = dynamic_cast<const DisplayObjectContainer*>(&node)) {
        for (int i = 0; i < container->numChildren(); ++i) {
            const std::shared_ptr<DisplayObject> child = container->getChildAt(i);
            // A child's offset is scaled by its parent's accumulated scale: x 10 under scale 2
            // lands 20 pixels from the parent's origin.
            collect(*child, originX + child->x() * scaleX, originY + child->y() * scaleY,
                    scaleX * child->scaleX(), scaleY * child->scaleY(), out);
        }
    }
}

} // namespace

// Only the low 24 bits of color are kept, so any top byte is dropped.
Stage::Stage(int width, int height, std::uint32_t color, Window* window)
    : width_(width), height_(height), color_(color & 0xFFFFFFu), window_(window) {}

void Stage::resize(int width, int height) {
    width_ = width;
    height_ = height;
    dispatchEvent(Event(Event::RESIZE));
}

void Stage::collectBitmaps(std::vector<StageBitmap>& out) const {
    out.clear();
    collect(*this, 0, 0, 1, 1, out);
}

} // namespace kit
