// The density words. Inputs are read and their lengths compared before the
// output frame is made, so a refused line leaves nothing behind.
#include "image/points/densities.h"

#include <cmath>
#include <string>

#include "data/frames/class_access.h"
#include "image/core/analysis_entries.h"
#include "image/points/density_kernels.h"
#include "kernel/namespace/frames.h"
#include "kernel/platform/memory_limit.h"
#include "ril.h"

namespace ril {
namespace {

constexpr float pi_f = 3.14159265358979323846f;
// Each step halves the last one, so 64 of them shrink the first step of 500 far below what a float
// width of ordinary size can resolve.
constexpr int width_search_steps = 64;

// A field (usage 101) of the type asked: its data and length, or the
// look-up's code.
int read_field(root_handle root, const std::string &path, int type, const void **data, int *count)
{
    // data is set only on success, so a caller's null pointer stays null after a failed look-up.
    int usage = USAGE_FIELD;
    void *found = nullptr;
    const int rc = get_entry_data(root, path.c_str(), &type, &usage, count, &found);
    if (rc == 0)
        *data = found;
    return rc;
}

// Scales the values so that their sum times the axis step is 1. Five values of 1 over 0 to 4 have
// step 1 and total 5, so each becomes 0.2. There must be at least two values, as the step divides
// by their number less one. A total of 1e-6 or less leaves them as they are, which avoids dividing
// by zero when no sample was in reach.
void normalise(std::vector<float> &values, float a, float b)
{
    double sum = 0;
    for (float v : values)
        sum += v;
    const float total = static_cast<float>((b - a) / static_cast<double>(values.size() - 1) * sum);
    if (total > 1e-6f)
        for (float &v : values)
            v /= total;
}

// The search both knn words share: S(h) is the kernel mass at width h.
template <class Mass>
float search_width(float mass, Mass kernel_mass)
{
    // Bisection, which relies on the mass growing with h. For a true width of 300, h goes 1000,
    // 500, 250, 375, 312.5 and closes in. The steps add up to less than 1000, so the result lies
    // between 0 and 2000: a mass that is never reached drives h towards 2000. Even when each step
    // goes down, h only halves and never becomes 0, so the kernels can divide by it.
    float h = 1000, step = 500;
    for (int i = 0; i < width_search_steps; i++) {
        if (kernel_mass(h) >= mass)
            h -= step;
        else
            h += step;
        step /= 2;
    }
    return h;
}

}  // namespace

// pins must be at least 2, or the step divides by zero; density_1d checks this. From 0 to 10 with
// 5 pins the step is 2.5. Each position is computed from its index rather than by repeated adding,
// so rounding errors do not build up along the axis.
std::vector<float> density_axis(float a, float b, int32_t pins)
{
    std::vector<float> axis(static_cast<size_t>(pins));
    const float step = (b - a) / static_cast<float>(pins - 1);
    for (int32_t i = 0; i < pins; i++)
        axis[static_cast<size_t>(i)] = a + static_cast<float>(i) * step;
    return axis;
}

namespace {

// The sum over every sample in double: a float sum drifts over many.
template <class Weight>
float weighted_sum(const density_samples &s, float x, float h, float cutoff, Weight weight)
{
    // The cutoff is compared with the plain distance, before the division by h, so it is in the
    // units of the samples and does not widen with the kernel.
    double sum = 0;
    for (int64_t j = 0; j < s.count; j++) {
        const float e = std::fabs(s.v[j] - x);
        if (e < cutoff)
            sum += s.p[j] * weight(e / h);
    }
    return static_cast<float>(sum);
}

}  // namespace

// The kernel is picked once per sum, so that its weight inlines into the loop.
float kernel_sum_1d(const density_samples &s, int32_t k, float x, float h, float cutoff)
{
    // Any other number goes through kernel_weight_1d, which is handed k again for each sample.
    switch (k) {
    case 1:
        return weighted_sum(s, x, h, cutoff, [](float u) { return box_weight(u); });
    case 2:
        return weighted_sum(s, x, h, cutoff, [](float u) { return triangle_weight(u); });
    case 3:
        return weighted_sum(s, x, h, cutoff, [](float u) { return half_circle_weight(u); });
    case 4:
        return weighted_sum(s, x, h, cutoff, [](float u) { return gauss_weight(u); });
    default:
        return weighted_sum(s, x, h, cutoff, [k](float u) { return kernel_weight_1d(k, u); });
    }
}

// The mass searched for is the raw weighted sum, without division by h; a normalised one would not
// grow steadily with the width.
float knn_width_1d(const density_samples &s, int32_t k, float x, float mass, float cutoff)
{
    return search_width(mass, [&](float h) { return kernel_sum_1d(s, k, x, h, cutoff); });
}

std::vector<float> kernel_density_1d(const density_samples &s, const std::vector<float> &axis, int32_t k,
                                     float width, float cutoff)
{
    // One h serves the whole axis, so a factor such as 1 / h would be the same at each pin; it is
    // left out and the scale is left to normalise.
    const float h = width / kernel_volume_1d(k);
    std::vector<float> values(axis.size());
    for (size_t i = 0; i < axis.size(); i++)
        values[i] = kernel_sum_1d(s, k, axis[i], h, cutoff);
    normalise(values, axis.front(), axis.back());
    return values;
}

std::vector<float> knn_density_1d(const density_samples &s, const std::vector<float> &axis, int32_t k, float mass,
                                  float cutoff)
{
    // Here h differs from pin to pin, so each sum must be divided by its own volume * h before the
    // pins can be compared. Normalising afterwards could not make up for that, as it applies one
    // factor to all of them.
    const float volume = kernel_volume_1d(k);
    std::vector<float> values(axis.size());
    for (size_t i = 0; i < axis.size(); i++) {
        const float h = knn_width_1d(s, k, axis[i], mass, cutoff);
        values[i] = kernel_sum_1d(s, k, axis[i], h, cutoff) / (volume * h);
    }
    normalise(values, axis.front(), axis.back());
    return values;
}

namespace {

enum density_1d_kind { fixed_width, nearest_mass };

// Shared body of the two one-dimensional words: kind decides whether -V is read as a fixed width
// or -K as the mass to enclose. Parameters, inputs and memory are checked before the frame is
// created.
int density_1d(const module_call &call, const command_args &a, density_1d_kind kind)
{
    // Fewer than two pins would make both the axis step and the normalisation divide by zero.
    const int32_t pins = a.integer("-pins");
    if (pins < 2)
        return ERR_BAD_PARAMETERS;
    const void *v = nullptr, *p = nullptr;
    int nv = 0, np = 0;
    int rc = read_field(call.root, a.text("-v"), TYPE_FLOAT, &v, &nv);
    if (rc == 0)
        rc = read_field(call.root, a.text("-p"), TYPE_FLOAT, &p, &np);
    if (rc != 0)
        return rc;
    // Sample j is v[j] with weight p[j], so the two fields must run in step.
    if (nv != np)
        return ERR_LENGTH_MISMATCH;
    // The axis and the values, in vectors and then in fields.
    if (!request_fits(4.0 * pins, sizeof(float)))
        return ERR_NO_MEMORY;
    const char *dout = a.text("-dout");
    if ((rc = create_data_frame(call.root, dout)) != 0)
        return rc;

    // The samples only point into the input fields; nothing is copied.
    const density_samples s{static_cast<const float *>(v), static_cast<const float *>(p), np};
    const std::vector<float> axis = density_axis(a.real("-a"), a.real("-b"), pins);
    const int32_t k = a.integer("-k");
    const float cutoff = a.real("-c");
    const std::vector<float> values = kind == fixed_width ? kernel_density_1d(s, axis, k, a.real("-V"), cutoff)
                                                          : knn_density_1d(s, axis, k, a.real("-K"), cutoff);
    if ((rc = insert_float_field(call.root, dout, "axis", axis.data(), axis.size())) != 0)
        return rc;
    return insert_float_field(call.root, dout, "value", values.data(), values.size());
}

}  // namespace

int cmd_imkernel1d(const module_call &call, const command_args &a)
{
    return density_1d(call, a, fixed_width);
}

int cmd_imknn1d(const module_call &call, const command_args &a)
{
    return density_1d(call, a, nearest_mass);
}

namespace {

// The pattern (points with frame >= 2 take no part) and the targets.
struct pair_input {
    // The pointers are borrowed from the input fields, and point indexes count all points,
    // including those that take no part.
    const float *px = nullptr, *py = nullptr;
    const int32_t *frame = nullptr;
    int64_t points = 0;
    const float *tx = nullptr, *ty = nullptr;
    int64_t targets = 0;
    bool same = false;  // one frame: a point is not paired with itself
};

// One pair's offset, pattern point minus target.
struct pair_offset {
    float dx, dy, d;
};

// The output records, filled from the front; records left over (self
// pairs skipped) stay 0.
struct pair_records {
    // angle and distance are written at next, which then moves on; the weights of a target follow
    // as one block, starting where its first pair went.
    float *angle, *distance, *weight;
    int64_t next = 0;
};

struct pair_settings {
    // volume is filled in by cmd_density_pairs only for the weightings that use a kernel, and
    // otherwise stays 1.
    int weighting = pairs_kernel;
    int32_t k = 6;
    float width = 50;   // -V, -K or -s
    float cutoff = 1e11f;
    float volume = 1;
};

// Dividing by 2 * pi * d, the circumference of the circle at distance d, spreads the weight around
// it. The caller must have ruled out d = 0 with weighed().
float pair_kernel(const pair_settings &s, const pair_offset &o, float h)
{
    return kernel_weight_2d(s.k, o.dx / h, o.dy / h) / (2 * pi_f * o.d);
}

// A pair at distance 0 that is no self pair weighs 0: the weights divide by d.
bool weighed(const pair_settings &s, const pair_offset &o)
{
    return o.d < s.cutoff && o.d > 0;
}

// The weights of one target's pairs.
void weigh_target(const pair_input &in, int64_t j, const pair_settings &s, const std::vector<pair_offset> &pairs,
                  const std::vector<int64_t> &partners, float *weights)
{
    // pairs, partners and weights run in step: entry i of each belongs to the same pair. The fixed
    // width gives h directly, the nearest-mass weighting searches one for this target alone, and
    // the third weighting does not use h.
    float h = 0;
    if (s.weighting == pairs_kernel) {
        h = s.width / s.volume;
    } else if (s.weighting == pairs_knn) {
        h = search_width(s.width, [&](float width) {
            double sum = 0;
            for (const pair_offset &o : pairs)
                if (weighed(s, o))
                    sum += pair_kernel(s, o, width);
            return static_cast<float>(sum);
        });
    }
    for (size_t i = 0; i < pairs.size(); i++) {
        const pair_offset &o = pairs[i];
        float w = 0;
        if (weighed(s, o)) {
            if (s.weighting == pairs_kernel) {
                w = pair_kernel(s, o, h) / s.width;
            } else if (s.weighting == pairs_knn) {
                // In two dimensions the kernel's area grows with the square of its width, hence h
                // * h where the one-dimensional version divides by h.
                w = pair_kernel(s, o, h) / (s.volume * h * h);
            } else {
                // This branch needs the coordinates themselves, not the offset. The dot product is
                // a cosine only if both vectors have length 1. Equal directions would then give
                // exp(0) = 1 before the division by distance; with -s 0.5, a cosine of 0.5 gives
                // exp(-0.5 / 0.25), about 0.135.
                const int64_t pk = partners[i];
                const float cosine = in.tx[j] * in.px[pk] + in.ty[j] * in.py[pk];
                w = std::exp((cosine - 1) / (s.width * s.width)) / (2 * pi_f * o.d);
            }
        }
        weights[i] = w;
    }
}

// Records are grouped by target, and within a target follow the order of kept. With 3 kept points
// and 2 targets from another frame, records 0 to 2 belong to target 0 and 3 to 5 to target 1. At
// most kept times targets records are written, which is the length the caller must provide.
void list_pairs(const pair_input &in, const std::vector<int64_t> &kept, const pair_settings &s, pair_records &out)
{
    std::vector<pair_offset> pairs;
    std::vector<int64_t> partners;
    pairs.reserve(kept.size());
    partners.reserve(kept.size());
    for (int64_t j = 0; j < in.targets; j++) {
        // Clearing keeps the reserved capacity, so the targets share one allocation.
        pairs.clear();
        partners.clear();
        for (int64_t pk : kept) {
            // kept holds original point indexes, so pk and j number the same points when both come
            // from one frame.
            if (in.same && pk == j)
                continue;
            const float dx = in.px[pk] - in.tx[j], dy = in.py[pk] - in.ty[j];
            pairs.push_back({dx, dy, std::sqrt(dx * dx + dy * dy)});
            partners.push_back(pk);
        }
        const int64_t first = out.next;
        for (const pair_offset &o : pairs) {
            // atan2 gives -pi to pi; adding pi to negative angles folds opposite directions
            // together, as a pair's line has no sense of direction. The offset (0, -1) gives -pi /
            // 2 and becomes pi / 2, the same as (0, 1).
            float angle = std::atan2(o.dy, o.dx);
            if (angle < 0)
                angle += pi_f;
            out.angle[out.next] = angle;
            out.distance[out.next] = o.d;
            out.next++;
        }
        weigh_target(in, j, s, pairs, partners, out.weight + first);
    }
}

// Reads stop at the first failing field and return its code; in is filled only once the lengths
// agree.
int read_pattern(root_handle root, const char *p, const char *t, pair_input &in)
{
    const void *px = nullptr, *py = nullptr, *pf = nullptr, *tx = nullptr, *ty = nullptr;
    int npx = 0, npy = 0, npf = 0, ntx = 0, nty = 0;
    int rc = read_field(root, member_path(p, "x"), TYPE_FLOAT, &px, &npx);
    if (rc == 0)
        rc = read_field(root, member_path(p, "y"), TYPE_FLOAT, &py, &npy);
    if (rc == 0)
        rc = read_field(root, member_path(p, "frame"), TYPE_INT, &pf, &npf);
    if (rc == 0)
        rc = read_field(root, member_path(t, "x"), TYPE_FLOAT, &tx, &ntx);
    if (rc == 0)
        rc = read_field(root, member_path(t, "y"), TYPE_FLOAT, &ty, &nty);
    if (rc != 0)
        return rc;
    // The three pattern fields must match one another, and the two target fields each other; the
    // two groups may differ in length.
    if (npx != npf || npy != npf || ntx != nty)
        return ERR_LENGTH_MISMATCH;
    in.px = static_cast<const float *>(px);
    in.py = static_cast<const float *>(py);
    in.frame = static_cast<const int32_t *>(pf);
    in.points = npf;
    in.tx = static_cast<const float *>(tx);
    in.ty = static_cast<const float *>(ty);
    in.targets = ntx;
    // Fields are shared entries: the same coordinates are the same frame's.
    in.same = in.px == in.tx && in.py == in.ty;
    return 0;
}

// The weighting without a kernel reads neither -k nor a volume, so it returns early with the
// defaults of those fields in place.
pair_settings settings_of(const command_args &a)
{
    pair_settings s;
    s.weighting = a.operation();
    s.cutoff = a.real("-c");
    if (s.weighting == pairs_pnn) {
        s.width = a.real("-s");
        return s;
    }
    s.k = a.integer("-k");
    s.width = a.real(s.weighting == pairs_kernel ? "-V" : "-K");
    return s;
}

}  // namespace

// Reads the inputs, sizes and allocates the three result vectors, and only then creates the frame
// and fills them.
int cmd_density_pairs(const module_call &call, const command_args &a)
{
    pair_input in;
    int rc = read_pattern(call.root, a.text("-p"), a.text("-t"), in);
    if (rc != 0)
        return rc;
    // The original indexes are kept rather than packed coordinates, because list_pairs recognises
    // self pairs by index.
    std::vector<int64_t> kept;
    for (int64_t i = 0; i < in.points; i++)
        if (in.frame[i] < 2)
            kept.push_back(i);
    // Both sizes come from the user: their product may pass what a field can
    // hold, which new_float_vector refuses before anything is made.
    const uint64_t length = static_cast<uint64_t>(kept.size()) * static_cast<uint64_t>(in.targets);
    float *angle = nullptr, *distance = nullptr, *weight = nullptr;
    if ((rc = new_float_vector(length, &angle)) != 0 || (rc = new_float_vector(length, &distance)) != 0 ||
        (rc = new_float_vector(length, &weight)) != 0)
        return rc;
    const char *dout = a.text("-dout");
    if ((rc = create_data_frame(call.root, dout)) != 0)
        return rc;

    pair_settings s = settings_of(a);
    if (s.weighting != pairs_pnn)
        s.volume = kernel_volume_2d(s.k);
    pair_records out{angle, distance, weight};
    list_pairs(in, kept, s, out);
    // The cast holds because lengths beyond a field's limit were already refused. The fields take
    // the full length, unused records at the end included.
    const int count = static_cast<int>(length);
    if ((rc = insert_field(call.root, dout, "angle", TYPE_FLOAT, USAGE_FIELD, count, angle)) != 0 ||
        (rc = insert_field(call.root, dout, "distance", TYPE_FLOAT, USAGE_FIELD, count, distance)) != 0)
        return rc;
    return insert_field(call.root, dout, "weight", TYPE_FLOAT, USAGE_FIELD, count, weight);
}

}  // namespace ril
