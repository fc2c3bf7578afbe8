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

FitRect fit_readable(int output_w, int output_h, int image_w, int image_h) {
    if (output_w <= 0 || output_h <= 0 || image_w <= 0 || image_h <= 0) return {};
    if (output_w / image_w >= 2 && output_h / image_h >= 2)
        return fit_whole_scale(output_w, output_h, image_w, image_h);
    FitRect rect;
    if (static_cast<std::int64_t>(output_w) * image_h >= static_cast<std::int64_t>(output_h) * image_w) {
        rect.h = output_h;
        rect.w = static_cast<int>(static_cast<std::int64_t>(output_h) * image_w / image_h);
    } else {
        rect.w = output_w;
        rect.h = static_cast<int>(static_cast<std::int64_t>(output_w) * image_h / image_w);
    }
    rect.x = (output_w - rect.w) / 2;
    rect.y = (output_h - rect.h) / 2;
    return rect;
}

FitRect fit_readable_beside(int output_w, int output_h, int image_w, int image_h, int room_w) {
    const FitRect centred = fit_readable(output_w, output_h, image_w, image_h);
    if (room_w <= 0 || output_w - (centred.x + centred.w) >= room_w) return centred;
    const FitRect left = fit_readable(output_w - room_w, output_h, image_w, image_h);
    return left.w >= image_w && left.h >= image_h ? left : centred;
}

SidePicture side_picture(int output_w, int output_h, const FitRect& fit, int modules, int min_module_px,
                         int max_module_px, int gap_px) {
    if (modules <= 0 || min_module_px <= 0) return {};
    const int room_w = output_w - (fit.x + fit.w) - 2 * gap_px;
    const int room_h = output_h - 2 * gap_px;
    const int module_px = std::min({max_module_px, room_w / modules, room_h / modules});
    if (module_px < min_module_px) return {};
    const int side = modules * module_px;
    SidePicture picture;
    picture.module_px = module_px;
    picture.rect = {fit.x + fit.w + gap_px + (room_w - side) / 2, (output_h - side) / 2, side, side};
    return picture;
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
