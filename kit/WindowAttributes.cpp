/*
 * Parses attribute text by type and stores it only on success. set matches the name, then a helper
 * parses the value, checks its range and writes the field, returning MALFORMED or OUT_OF_RANGE
 * instead of writing. Integers go through parseInt, which takes one optional sign and an optional
 * 0x prefix.
 */
#include "kit/WindowAttributes.h"

#include <charconv>
#include <cmath>

namespace kit {

namespace {

using SetResult = WindowAttributes::SetResult;

// Takes an optional sign, then decimal digits or 0x hex digits, with a magnitude of at most
// 0xFFFFFFFF: "-0x10" gives -16, while "0x" alone is read in decimal and fails on the x.
bool parseInt(std::string_view text, long long& out) {
    bool negative = false;
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    int base = 10;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    }
    // A second sign, as in "+-3" or "0x-5", is refused here.
    if (digits.empty() || digits.front() == '-' || digits.front() == '+') {
        return false;
    }
    unsigned long long magnitude = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
    // Trailing text, unsigned overflow or more than 32 bits all fail, so the result fits long long
    // and the range checks see the real value.
    if (error != std::errc() || end != digits.data() + digits.size() || magnitude > 0xFFFFFFFFull) {
        return false;
    }
    out = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    return true;
}

SetResult setBounded(int& field, std::string_view text, bool (*inRange)(long long)) {
    long long value = 0;
    if (!parseInt(text, value)) {
        return SetResult::MALFORMED;
    }
    if (!inRange(value)) {
        return SetResult::OUT_OF_RANGE;
    }
    // inRange has bounded value before this cast, and each range used here fits in int.
    field = static_cast<int>(value);
    return SetResult::OK;
}

SetResult setPosition(std::optional<int>& field, std::string_view text) {
    int value = 0;
    // Parsed into a local so that x or y stays unset on any failure.
    const SetResult result = setBounded(value, text, WindowAttributes::positionInRange);
    if (result == SetResult::OK) {
        field = value;
    }
    return result;
}

SetResult setColor(std::uint32_t& field, std::string_view text) {
    long long value = 0;
    // A negative colour is MALFORMED rather than OUT_OF_RANGE, and bits above 24 are masked off
    // rather than refused: 0x12345678 stores 0x345678.
    if (!parseInt(text, value) || value < 0) {
        return SetResult::MALFORMED;
    }
    field = static_cast<std::uint32_t>(value) & 0xFFFFFFu;
    return SetResult::OK;
}

SetResult setFrameRate(double& field, std::string_view text) {
    double value = 0;
    // from_chars for double takes no leading '+' and no 0x prefix, and the whole text must be
    // consumed.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The text "nan" is MALFORMED, while "inf" parses and falls to OUT_OF_RANGE below.
    if (text.empty() || end != text.data() + text.size() || std::isnan(value) ||
        (error != std::errc() && error != std::errc::result_out_of_range)) {
        return SetResult::MALFORMED;
    }
    // Beyond a double's range either way (1e400, 1e-400) is a number still.
    if (error == std::errc::result_out_of_range || !WindowAttributes::frameRateInRange(value)) {
        return SetResult::OUT_OF_RANGE;
    }
    field = value;
    return SetResult::OK;
}

SetResult setBool(bool& field, std::string_view text) {
    // Only the exact lowercase words match; "True" or "1" are MALFORMED.
    if (text == "true") {
        field = true;
    } else if (text == "false") {
        field = false;
    } else {
        return SetResult::MALFORMED;
    }
    return SetResult::OK;
}

} // namespace

// Names match exactly; title and type take any text, even empty, and never fail.
SetResult WindowAttributes::set(std::string_view name, std::string_view value) {
    if (name == "allowHighDPI")
        return setBool(allowHighDPI, value);
    if (name == "alwaysOnTop")
        return setBool(alwaysOnTop, value);
    if (name == "borderless")
        return setBool(borderless, value);
    if (name == "frameRate")
        return setFrameRate(frameRate, value);
    if (name == "fullscreen")
        return setBool(fullscreen, value);
    if (name == "height")
        return setBounded(height, value, sizeInRange);
    if (name == "hidden")
        return setBool(hidden, value);
    if (name == "maximized")
        return setBool(maximized, value);
    if (name == "minimized")
        return setBool(minimized, value);
    if (name == "resizable")
        return setBool(resizable, value);
    if (name == "title") {
        title = std::string(value);
        return SetResult::OK;
    }
    if (name == "width")
        return setBounded(width, value, sizeInRange);
    if (name == "x")
        return setPosition(x, value);
    if (name == "y")
        return setPosition(y, value);
    if (name == "antialiasing")
        return setBounded(context.antialiasing, value, antialiasingInRange);
    if (name == "background")
        return setColor(context.background, value);
    if (name == "colorDepth")
        return setBounded(context.colorDepth, value, colorDepthInRange);
    if (name == "depth")
        return setBool(context.depth, value);
    if (name == "hardware")
        return setBool(context.hardware, value);
    if (name == "stencil")
        return setBool(context.stencil, value);
    if (name == "type") {
        context.type = std::string(value);
        return SetResult::OK;
    }
    if (name == "vsync")
        return setBool(context.vsync, value);
    return SetResult::UNKNOWN_NAME;
}

} // namespace kit
