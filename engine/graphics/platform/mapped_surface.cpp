// Surfaces over pages of their own; see mapped_surface.h.
#include "graphics/platform/mapped_surface.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <new>

namespace ril {

namespace {

struct mapping {
    void *pages = nullptr;
    size_t bytes = 0;
    // Around every part drawn since the pages outside it went back; empty
    // while none was drawn (the surface's pages are untouched when made).
    client_part kept{0, 0, 0, 0};
};

const cairo_user_data_key_t mapping_key{};

void unmap(void *data)
{
    auto *m = static_cast<mapping *>(data);
    munmap(m->pages, m->bytes);
    delete m;
}

size_t page_bytes()
{
    static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return page;
}

// The whole pages between the two offsets of the mapping go back.
void give_back(const mapping &m, size_t from, size_t to)
{
    const size_t page = page_bytes();
    from = (from + page - 1) / page * page;
    to = to / page * page;
    if (from < to)
        madvise(static_cast<unsigned char *>(m.pages) + from, to - from, MADV_DONTNEED);
}

long long area(const client_part &part)
{
    return static_cast<long long>(part.width) * part.height;
}

// The smallest part around both.
client_part around(const client_part &a, const client_part &b)
{
    if (area(a) == 0)
        return b;
    if (area(b) == 0)
        return a;
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width);
    const int bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

// Every page outside the part goes back, row by row beside it.
void give_back_outside(const mapping &m, size_t stride, const client_part &part)
{
    size_t from = 0;
    if (part.width > 0)
        for (int y = part.y; y < part.y + part.height; y++) {
            const size_t row = static_cast<size_t>(y) * stride;
            give_back(m, from, row + static_cast<size_t>(part.x) * 4);
            from = row + static_cast<size_t>(part.x + part.width) * 4;
        }
    give_back(m, from, m.bytes);
}

}  // namespace

cairo_surface_t *create_mapped_surface(int width, int height)
{
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    if (stride <= 0 || height <= 0)
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    const size_t bytes = static_cast<size_t>(stride) * static_cast<size_t>(height);
    void *pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED)
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    auto *m = new (std::nothrow) mapping{pages, bytes};
    cairo_surface_t *surface =
        cairo_image_surface_create_for_data(static_cast<unsigned char *>(pages), CAIRO_FORMAT_ARGB32, width,
                                            height, stride);
    if (!m || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(surface, &mapping_key, m, unmap) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        delete m;
        munmap(pages, bytes);
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    }
    return surface;
}

// Giving pages back costs a call for each row of the part (some 5 ms for a
// screenful): a window dragged a few pixels at a time gives them back only
// once what it keeps around the parts drawn would exceed twice the part.
void keep_only_part(cairo_surface_t *surface, client_part part)
{
    auto *m = static_cast<mapping *>(cairo_surface_get_user_data(surface, &mapping_key));
    if (!m)
        return;
    const client_part grown = around(m->kept, part);
    if (area(grown) <= 2 * area(part)) {
        m->kept = grown;
        return;
    }
    cairo_surface_flush(surface);
    give_back_outside(*m, static_cast<size_t>(cairo_image_surface_get_stride(surface)), part);
    m->kept = part;
}

}  // namespace ril
