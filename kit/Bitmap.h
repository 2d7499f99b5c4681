#pragma once

// Bitmap: shows a BitmapData on the display list, scaled by its width and
// height and drawn without smoothing (nearest neighbour). The picture is shared:
// whoever writes into the BitmapData changes what the bitmap shows from the next
// frame on.

#include "kit/BitmapData.h"
#include "kit/DisplayObject.h"

#include <memory>

namespace kit {

class Bitmap : public DisplayObject {
public:
    explicit Bitmap(std::shared_ptr<BitmapData> bitmapData = nullptr)
        : bitmapData_(std::move(bitmapData)) {}

    const std::shared_ptr<BitmapData>& bitmapData() const { return bitmapData_; }
    void setBitmapData(std::shared_ptr<BitmapData> bitmapData) {
        bitmapData_ = std::move(bitmapData);
    }

    std::optional<Bounds> contentBounds() const override {
        if (!bitmapData_) {
            return std::nullopt;
        }
        return Bounds{0, 0, static_cast<double>(bitmapData_->width()),
                      static_cast<double>(bitmapData_->height())};
    }

private:
    std::shared_ptr<BitmapData> bitmapData_;
};

} // namespace kit
