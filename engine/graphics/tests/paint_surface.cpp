/*
 * Sets up an in-memory cairo image for a painter test and reads the result back pixel by pixel.
 * The constructor clears the image to white, the test paints through the device context, and
 * surface_pixel turns stored words into colours, which ink_box and ink_outside compare with white.
 * The destructor saves the image of a failed test before it frees anything.
 */
#include "paint_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

// Fontconfig loses a few blocks while it parses its configuration, once per
// process; the leak checker of the sanitizer build is told to pass over them.
extern "C" __attribute__((visibility("default"))) const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace ril {

rgb_colour surface_pixel(cairo_surface_t *surface, int x, int y)
{
    // Cairo may hold back drawing, so the flush must come before the data is read. Rows are stride
    // bytes apart, and x and y are not checked.
    cairo_surface_flush(surface);
    const unsigned char *data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    uint32_t v = 0;
    std::memcpy(&v, data + static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x) * 4, 4);
    return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

pixel_box ink_box(cairo_surface_t *surface)
{
    // Starts inside out, so the first ink pixel sets all four edges; a right edge still at -1
    // means no ink.
    pixel_box box{cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface), -1, -1};
    const rgb_colour white{255, 255, 255};
    for (int y = 0; y < cairo_image_surface_get_height(surface); y++)
        for (int x = 0; x < cairo_image_surface_get_width(surface); x++)
            if (!(surface_pixel(surface, x, y) == white)) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
    if (box.right < 0)
        box = pixel_box{};
    return box;
}

bool ink_outside(cairo_surface_t *surface, int left, int top, int right, int bottom)
{
    const rgb_colour white{255, 255, 255};
    for (int y = 0; y < cairo_image_surface_get_height(surface); y++)
        for (int x = 0; x < cairo_image_surface_get_width(surface); x++)
            if ((x < left || x > right || y < top || y > bottom) && !(surface_pixel(surface, x, y) == white))
                return true;
    return false;
}

void save_failed_surface(cairo_surface_t *surface)
{
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "surface";
    // Names of parameterised tests contain slashes, which would be taken for directories.
    for (char &c : name)
        if (c == '/')
            c = '_';
    std::filesystem::create_directories("paint_failures");
    cairo_surface_write_to_png(surface, ("paint_failures/" + name + ".png").c_str());
}

paint_surface::paint_surface(int width, int height)
{
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    dc_ = create_dc(surface_);
    fill_rect(dc_, 0, 0, width, height, {255, 255, 255});
}

paint_surface::~paint_surface()
{
    if (::testing::Test::HasFailure())
        save_failed_surface(surface_);
    // The context draws on the surface, so it goes first.
    delete_dc(dc_);
    cairo_surface_destroy(surface_);
}

}  // namespace ril
