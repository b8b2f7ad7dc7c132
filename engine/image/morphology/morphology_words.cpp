// The binary morphology words: their handlers (rows of the toolbox's word table).
#include "image/morphology/morphology_words.h"

#include <stdint.h>

#include <memory>

#include "image/core/im_image.h"
#include "image/morphology/morphology.h"
#include "image/morphology/region_growth.h"
#include "ril.h"

namespace ril {
namespace {

// Frees a new image through im_free on an early return; cmd_imareacoloring holds its result this
// way until im_register takes it.
struct im_free_on_exit {
    void operator()(im_image *im) const { im_free(im); }
};
using owned_image = std::unique_ptr<im_image, im_free_on_exit>;

bool fits_int32(int64_t v)
{
    return v >= INT32_MIN && v <= INT32_MAX;
}

// The binary image at `name`: the look-up's code, or -3 when not binary.
int lookup_binary(root_handle root, const char *name, im_image **out)
{
    int rc = im_lookup(root, name, out);
    if (rc != 0)
        return rc;
    return (*out)->pixel_type == IM_BINARY ? 0 : ERR_BAD_PARAMETERS;
}

// Adds -x and -y to an element's offsets while it lives and takes them back
// when it goes, whatever path the word leaves by.
class origin_shift {
public:
    origin_shift(im_image *b, int32_t dx, int32_t dy) : b_(b), dx_(dx), dy_(dy) {}
    // A copy would take the same shift back twice.
    origin_shift(const origin_shift &) = delete;
    origin_shift &operator=(const origin_shift &) = delete;
    // -3, with nothing changed, when a sum leaves the 32-bit range.
    int apply()
    {
        // The sums are made in 64 bits so they cannot wrap before the check: offset 2147483647
        // with -x 1 gives 2147483648 and is refused. Both are tested before either is stored, so B
        // is never left half moved.
        const int64_t x = int64_t{b_->x_offset} + dx_, y = int64_t{b_->y_offset} + dy_;
        if (!fits_int32(x) || !fits_int32(y))
            return ERR_BAD_PARAMETERS;
        b_->x_offset = static_cast<int32_t>(x);
        b_->y_offset = static_cast<int32_t>(y);
        applied_ = true;
        return 0;
    }
    ~origin_shift()
    {
        // A refused or missing apply() moved nothing, so there is nothing to subtract.
        if (!applied_)
            return;
        b_->x_offset -= dx_;
        b_->y_offset -= dy_;
    }

private:
    im_image *b_;
    int32_t dx_, dy_;
    bool applied_ = false;
};

// Enters a map as a new binary image of A's size and indexes under -dest.
int register_map(const module_call &call, const command_args &a, const im_image *like, const binary_map &map)
{
    // The map must have like's width and height, since write_binary walks the map's own size; the
    // pixel type is binary at depth 1.
    im_image *out = im_create(static_cast<int32_t>(IM_BINARY), 1, like->width, like->height, like->time_index,
                              like->colour_index, like->layer_index);
    if (!out)
        return ERR_NO_MEMORY;
    write_binary(map, out);
    return im_register(call.root, a.text("-dest"), out);
}

// A and B of the words with an element: A, then B, each binary.
int lookup_pair(const module_call &call, const command_args &a, im_image **pa, im_image **pb)
{
    int rc = lookup_binary(call.root, a.text("-A"), pa);
    if (rc != 0)
        return rc;
    return lookup_binary(call.root, a.text("-B"), pb);
}

binary_map run_morphology(int operation, const im_image *s, const structuring_element &e)
{
    switch (operation) {
    case morph_erode:
        return erode_image(s, e);
    case morph_open:
        // Only the first step reads the image through its view. The second works on the resulting
        // bytes as a zero-view image, so offsets and mirrors are not applied twice.
        return dilate_map(erode_image(s, e), e);
    case morph_close:
        return erode_map(dilate_image(s, e), e);
    case morph_boundary: {
        binary_map m = erode_image(s, e);
        const binary_map whole = read_binary(s);
        // Keeps the object pixels that erosion cleared: 1 & !0 = 1 at the rim, 1 & !1 = 0 inside.
        // Both maps have the size of s, so one index means the same pixel. An element holding
        // background erodes everything, which leaves the whole object as its boundary.
        for (size_t i = 0; i < m.bits.size(); i++)
            m.bits[i] = static_cast<uint8_t>(whole.bits[i] & !m.bits[i]);
        return m;
    }
    default:
        return dilate_image(s, e);
    }
}

}  // namespace

int cmd_imtranslate(const module_call &call, const command_args &a)
{
    im_image *im = nullptr;
    int rc = lookup_binary(call.root, a.text("-A"), &im);
    if (rc != 0)
        return rc;
    // Only the view offsets move and no pixel is rewritten, so repeated calls add up: offset 3
    // with -x 2 gives 5. An out-of-range sum on either axis leaves both offsets alone.
    const int64_t x = int64_t{im->x_offset} + a.integer("-x"), y = int64_t{im->y_offset} + a.integer("-y");
    if (!fits_int32(x) || !fits_int32(y))
        return ERR_BAD_PARAMETERS;
    im->x_offset = static_cast<int32_t>(x);
    im->y_offset = static_cast<int32_t>(y);
    return 0;
}

int cmd_imreflect(const module_call &call, const command_args &a)
{
    im_image *im = nullptr;
    int rc = lookup_binary(call.root, a.text("-A"), &im);
    if (rc != 0)
        return rc;
    // Any non-zero value flips the flag, so -x 5 acts like -x 1, and a second flip restores it.
    if (a.integer("-x") != 0)
        im->x_mirror = ~im->x_mirror;
    if (a.integer("-y") != 0)
        im->y_mirror = ~im->y_mirror;
    return 0;
}

int cmd_imcomplement(const module_call &call, const command_args &a)
{
    im_image *im = nullptr;
    int rc = lookup_binary(call.root, a.text("-A"), &im);
    if (rc != 0)
        return rc;
    binary_map m = read_binary(im);
    // Logical not keeps the bytes at 0 or 1; ~1 would be 254, which write_binary still takes for
    // object.
    for (uint8_t &v : m.bits)
        v = static_cast<uint8_t>(!v);
    return register_map(call, a, im, m);
}

int cmd_imsetoperation(const module_call &call, const command_args &a)
{
    im_image *pa = nullptr, *pb = nullptr;
    int rc = lookup_pair(call, a, &pa, &pb);
    if (rc != 0)
        return rc;
    // The loop below uses one index for both maps, so they must be equal in size.
    if (pb->width != pa->width || pb->height != pa->height)
        return ERR_BAD_PARAMETERS;
    // Declared outside the block so that the shift ends before register_map runs: B's offsets are
    // back, and B is no longer touched, by the time the result is entered under -dest.
    binary_map m;
    {
        origin_shift shift(pb, a.integer("-x"), a.integer("-y"));
        if ((rc = shift.apply()) != 0)
            return rc;
        m = read_binary(pa);
        const binary_map b = read_binary(pb);
        for (size_t i = 0; i < m.bits.size(); i++) {
            const uint8_t x = m.bits[i], y = b.bits[i];
            switch (a.operation()) {
            case set_union:
                m.bits[i] = static_cast<uint8_t>(x | y);
                break;
            case set_intersection:
                m.bits[i] = static_cast<uint8_t>(x & y);
                break;
            default:
                // Difference, also taken for any other operation code: object in A and background
                // in B, so 1 & !0 = 1 and 1 & !1 = 0.
                m.bits[i] = static_cast<uint8_t>(x & !y);
                break;
            }
        }
    }
    return register_map(call, a, pa, m);
}

int cmd_immorphology(const module_call &call, const command_args &a)
{
    im_image *pa = nullptr, *pb = nullptr;
    int rc = lookup_pair(call, a, &pa, &pb);
    if (rc != 0)
        return rc;
    binary_map m;
    {
        origin_shift shift(pb, a.integer("-x"), a.integer("-y"));
        if ((rc = shift.apply()) != 0)
            return rc;
        // The element is told the shift already added to B. With offset 2 and -x 3 its origin
        // becomes 5, while its pixels are read at bx - 3 and so stay those of the unshifted view.
        m = run_morphology(a.operation(), pa, read_element(pb, a.integer("-x"), a.integer("-y")));
    }
    return register_map(call, a, pa, m);
}

int cmd_imgrow(const module_call &call, const command_args &a)
{
    im_image *pa = nullptr, *ps = nullptr, *pb = nullptr;
    int rc = lookup_binary(call.root, a.text("-A"), &pa);
    if (rc != 0)
        return rc;
    if ((rc = lookup_binary(call.root, a.text("-S"), &ps)) != 0)
        return rc;
    if (ps->width != pa->width || ps->height != pa->height)
        return ERR_BAD_PARAMETERS;
    if ((rc = lookup_binary(call.root, a.text("-B"), &pb)) != 0)
        return rc;
    binary_map x;
    {
        origin_shift shift(pb, a.integer("-x"), a.integer("-y"));
        if ((rc = shift.apply()) != 0)
            return rc;
        // Region filling grows inside the outline: A read complemented. The
        // word is cleared at once, so no later failure can leave it set.
        const bool fill = a.operation() == grow_region_fill;
        if (fill)
            pa->complement = 1;
        // The mask is a copy, so it stays complemented after the flag is cleared. S and B are read
        // only after that, which keeps the fill's complement out of them even when one names the
        // same image as A.
        const binary_map mask = read_binary(pa);
        if (fill)
            pa->complement = 0;
        x = read_binary(ps);
        // x enters holding the seed pixels of S and is grown in place. On failure nothing is
        // registered, and the return still takes B's shift back.
        if (!grow_inside(x, mask, read_element(pb, a.integer("-x"), a.integer("-y"))))
            return ERR_BAD_PARAMETERS;
    }
    return register_map(call, a, pa, x);
}

int cmd_imskeleton(const module_call &call, const command_args &a)
{
    im_image *im = nullptr;
    int rc = lookup_binary(call.root, a.text("-A"), &im);
    if (rc != 0)
        return rc;
    // Thinning edits this byte copy, so A keeps its own pixels.
    binary_map m = read_binary(im);
    thin_map(m);
    return register_map(call, a, im, m);
}

int cmd_imareacoloring(const module_call &call, const command_args &a)
{
    im_image *src = nullptr, *mask = nullptr;
    // The source may have any pixel type; only the mask has to be binary.
    int rc = im_lookup(call.root, a.text("-src"), &src);
    if (rc != 0)
        return rc;
    if ((rc = lookup_binary(call.root, a.text("-mask"), &mask)) != 0)
        return rc;
    owned_image out(im_create(static_cast<int32_t>(src->pixel_type), src->depth, src->width, src->height,
                              src->time_index, src->colour_index, src->layer_index));
    if (!out)
        return ERR_NO_MEMORY;
    im_copy_rect(src, out.get(), 0, 0, 0, 0, src->width, src->height);
    // The colour is on a 24-bit scale: the top bits of colour * 256 are what
    // a packed pixel keeps.
    const uint32_t value = static_cast<uint32_t>(a.integer("-color")) * 256u + 127u;
    // The loop covers the source's size and the mask's size is not compared with it; positions
    // beyond the mask get whatever im_get_pixel reads there.
    for (int32_t y = 0; y < src->height; y++)
        for (int32_t x = 0; x < src->width; x++)
            if (im_object_value(im_get_pixel(mask, x, y)))
                im_put_pixel(out.get(), x, y, value);
    // release() ends the local ownership, so the image is not freed here once im_register has it.
    return im_register(call.root, a.text("-dest"), out.release());
}

}  // namespace ril
