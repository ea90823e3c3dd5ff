// The content area drawn letterboxed and centred on the device's screen.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace engine {

struct Screen {
    int pixel_width = 720, pixel_height = 1280;        // device pixels
    double content_width = 400, content_height = 600;  // content units asked for

    // Device pixels per content unit (uniform, letterboxed).
    double pixel_scale() const;
    // Content area plus the letterbox bars, in content units.
    double actual_content_width() const;
    double actual_content_height() const;
    // Content coordinates of the screen's top-left corner (<= 0 when bars are present).
    double screen_origin_x() const;
    double screen_origin_y() const;
    // Every suffix image_suffix() answers besides "": pictures for a scale of 1.5 and of 3.
    static constexpr std::array<std::string_view, 2> image_suffixes{"@2x", "@4x"};
    // "@4x" at a scale of at least 3, "@2x" at least 1.5, else "".
    std::string image_suffix() const;
    int image_divisor() const;
};

}  // namespace engine
