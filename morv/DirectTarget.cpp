/*
 * Holds the two parts of DirectTarget that are not inline. Row::fill writes one value over a run
 * of columns: with no mask it stores a whole span at once with memset, otherwise it stores pixel
 * by pixel through put. of takes a bitmap's pixels and size, and a frame buffer's scroll, wrap and
 * mask too, but only when the target's dynamic type is exactly Bitmap or FrameBuffer.
 */
#include "morv/DirectTarget.h"

#include "morv/FrameBuffer.h"

#include <cstring>
#include <typeinfo>

namespace morv {

void DirectTarget::Row::fill(int64_t x, int64_t n, int32_t value, bool transparent) const {
    // A transparent 0 changes no pixel, so no span is walked at all.
    if (transparent && value == 0) {
        return;
    }
    // Every column gets the same value: past one turn around the row the
    // writes only repeat.
    if (wrapX_ && n > width_) {
        // For example, with width 320 and n 1000, the 320 writes of the first turn already cover
        // every column.
        n = width_;
    }
    forEachSpan(x, n, [&](int64_t, int64_t column, int64_t length) {
        if (!mask_) {
            // memset stores the low byte of value, as put's cast to uint8_t would.
            std::memset(pixels_ + column, static_cast<uint8_t>(value), static_cast<size_t>(length));
            return;
        }
        for (int64_t c = column; c < column + length; ++c) {
            // Transparency was already settled above, so only the mask can skip a pixel here.
            put(c, value, false);
        }
    });
}

DirectTarget DirectTarget::of(Bitmap& target) {
    // An empty target gets no DirectTarget, so its drawing keeps going through seti.
    if (target.width() <= 0 || target.height() <= 0) {
        return {};
    }
    DirectTarget direct;
    direct.pixels_ = target.data().data();
    direct.width_ = target.width();
    direct.height_ = target.height();
    const std::type_info& type = typeid(target);
    // typeid looks at the dynamic type, so a subclass gets an empty DirectTarget.
    if (type != typeid(FrameBuffer)) {
        return type == typeid(Bitmap) ? direct : DirectTarget();
    }
    const auto& frameBuffer = static_cast<const FrameBuffer&>(target);
    direct.scrollX_ = frameBuffer.scrollX;
    direct.scrollY_ = frameBuffer.scrollY;
    direct.wrapX_ = frameBuffer.wrapX;
    direct.wrapY_ = frameBuffer.wrapY;
    // A mask with no pixels leaves mask_ null, as it masks nothing.
    if (const Bitmap* m = frameBuffer.mask.get(); m && m->width() > 0 && m->height() > 0) {
        direct.mask_ = m->data().data();
        direct.maskWidth_ = m->width();
        direct.maskHeight_ = m->height();
    }
    return direct;
}

} // namespace morv
