// A host for the image analysis words that make images: reads an entered
// image back as rows of grey bytes.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "image/image_modules.h"
#include "image/tests/grey_images.h"
#include "kernel/namespace/frames.h"
#include "testing/field_host.h"

namespace ril {

using byte_rows = std::vector<std::vector<int>>;

class AnalysisImages : public FieldHost {
protected:
    AnalysisImages() : FieldHost(image_analysis_commands, 0) {}

    image_record *image_at(const char *name)
    {
        int usage = USAGE_IMAGE;
        void *record = nullptr;
        EXPECT_EQ(0, get_struct_data(sys(), name, &usage, &record)) << name;
        return static_cast<image_record *>(record);
    }

    // The first width bytes of every row.
    byte_rows rows_of(const char *name)
    {
        byte_rows out;
        const image_record *image = image_at(name);
        if (!image)
            return out;
        for (int32_t y = 0; y < image->height; y++)
            out.emplace_back(image->rows[y], image->rows[y] + image->width);
        return out;
    }

    void enter(const char *name, image_ptr image) { ASSERT_EQ(0, register_image(sys(), name, std::move(image))); }

    // An image of the given grey rows.
    static image_ptr image_of(const byte_rows &rows)
    {
        image_ptr image = grey_image(static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size()));
        for (size_t y = 0; y < rows.size(); y++)
            for (size_t x = 0; x < rows[y].size(); x++)
                image->rows[y][x] = static_cast<unsigned char>(rows[y][x]);
        return image;
    }
};

}  // namespace ril
