#include "frontend/display/display_fit.h"

#include <algorithm>

namespace display {

FitRect fit_4_3(int output_w, int output_h) {
    if (output_w <= 0 || output_h <= 0) return {};
    FitRect rect;
    if (static_cast<std::int64_t>(output_w) * 3 >= static_cast<std::int64_t>(output_h) * 4) {
        rect.h = output_h;
        rect.w = static_cast<int>(static_cast<std::int64_t>(output_h) * 4 / 3);
    } else {
        rect.w = output_w;
        rect.h = static_cast<int>(static_cast<std::int64_t>(output_w) * 3 / 4);
    }
    rect.x = (output_w - rect.w) / 2;
    rect.y = (output_h - rect.h) / 2;
    return rect;
}

FitRect fit_own_aspect(int output_w, int output_h, int image_w, int image_h) {
    if (output_w <= 0 || output_h <= 0 || image_w <= 0 || image_h <= 0) return {};
    const std::int64_t ow = output_w, oh = output_h, iw = image_w, ih = image_h;
    FitRect rect;
    if (ow * ih >= oh * iw) {
        rect.h = output_h;
        rect.w = static_cast<int>(oh * iw / ih);
    } else {
        rect.w = output_w;
        rect.h = static_cast<int>(ow * ih / iw);
    }
    rect.x = (output_w - rect.w) / 2;
    rect.y = (output_h - rect.h) / 2;
    return rect;
}

FitRect fit_whole_scale(int output_w, int output_h, int image_w, int image_h) {
    if (image_w <= 0 || image_h <= 0) return fit_4_3(output_w, output_h);
    const int scale = std::min(output_w / image_w, output_h / image_h);
    if (scale < 1) return fit_4_3(output_w, output_h);
    const int w = image_w * scale, h = image_h * scale;
    return {(output_w - w) / 2, (output_h - h) / 2, w, h};
}

bool is_integer_scale(const FitRect& rect, int image_w, int image_h) {
    return image_w > 0 && image_h > 0 && rect.w >= image_w && rect.h >= image_h && rect.w % image_w == 0 &&
           rect.h % image_h == 0;
}

bool text_blinks(const std::uint8_t* text, int columns, int rows) {
    constexpr std::uint8_t kBlinkBit = 0x80;
    if (text == nullptr || columns <= 0 || rows <= 0) return false;
    const int cells = columns * rows;
    for (int i = 0; i < cells; ++i)
        if ((text[2 * i + 1] & kBlinkBit) != 0) return true;
    return false;
}

bool blink_phase_on(std::uint32_t time_ms) { return (time_ms / kBlinkHalfPeriodMs) % 2 == 0; }

}  // namespace display
