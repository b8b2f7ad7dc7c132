// The radix-2 transform: sizes, the one-dimensional transform against a
// plain discrete Fourier transform, and the two-dimensional transform.
#include <gtest/gtest.h>

#include <math.h>
#include <stdint.h>
#include <string.h>

#include <complex>
#include <vector>

#include "image/core/fourier.h"
#include "image/file_images/spectrum_frames.h"
#include "testing/kernel_host.h"
#include "testing/simd_paths.h"

namespace ril {
namespace {

using cplx = std::complex<double>;

// X[k] = sum x[m] e^(-2 pi i m k / n), or the inverse with its 1/n.
std::vector<cplx> plain_dft(const std::vector<cplx> &x, bool inverse)
{
    const size_t n = x.size();
    const double sign = inverse ? 1 : -1;
    std::vector<cplx> out(n);
    for (size_t k = 0; k < n; k++) {
        cplx sum = 0;
        for (size_t m = 0; m < n; m++)
            sum += x[m] * std::polar(1.0, sign * 2 * M_PI * static_cast<double>(m * k % n) / static_cast<double>(n));
        out[k] = inverse ? sum / static_cast<double>(n) : sum;
    }
    return out;
}

// A repeatable sequence of values in [-1, 1).
std::vector<float> test_values(size_t n, uint32_t seed)
{
    std::vector<float> v(n);
    for (auto &x : v) {
        seed = seed * 1103515245u + 12345u;
        x = static_cast<float>((seed >> 8) & 0xFFFF) / 32768.0f - 1.0f;
    }
    return v;
}

TEST(FourierSizes, PowersOfTwo)
{
    const struct {
        int64_t n;
        int32_t next;
    } cases[] = {{0, 2}, {1, 2}, {2, 2}, {3, 4}, {33, 64}, {64, 64}, {65, 128},
                 {int64_t{1} << 30, int32_t{1} << 30}, {(int64_t{1} << 30) + 1, -1}, {-5, 2}};
    for (const auto &c : cases)
        EXPECT_EQ(c.next, next_power_of_two(c.n)) << c.n;

    for (uint32_t n : {0u, 1u, 3u, 6u, 12u, 0x80000001u})
        EXPECT_EQ(0, is_power_of_two(n)) << n;
    for (uint32_t n : {2u, 4u, 1024u, 0x80000000u})
        EXPECT_EQ(1, is_power_of_two(n)) << n;

    EXPECT_EQ(1, bits_needed(2));
    EXPECT_EQ(10, bits_needed(1024));
    EXPECT_EQ(2, bits_needed(12));  // the lowest set bit
    EXPECT_EQ(31, bits_needed(0x80000000u));

    EXPECT_EQ(0u, reverse_bits(0, 3));
    EXPECT_EQ(4u, reverse_bits(1, 3));
    EXPECT_EQ(3u, reverse_bits(6, 3));
    EXPECT_EQ(1u, reverse_bits(4, 3));
    EXPECT_EQ(0x200u, reverse_bits(1, 10));
    EXPECT_EQ(0u, reverse_bits(5, 0));
    EXPECT_EQ(0x80000000u, reverse_bits(1, 32));
    EXPECT_EQ(1u, reverse_bits(0xFF4, 3));  // only the lowest k bits count
}

TEST(FourierTransform, ImpulseAndConstant)
{
    float re[4], im[4];
    const float impulse[4] = {1, 0, 0, 0};
    ASSERT_EQ(0, fft_float(4, 0, impulse, nullptr, re, im));
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(1.0f, re[k]);
        EXPECT_EQ(0.0f, im[k]);
    }
    ASSERT_EQ(0, fft_complex(re, im, 4, -1));
    for (int k = 0; k < 4; k++) {
        EXPECT_NEAR(impulse[k], re[k], 1e-7);
        EXPECT_NEAR(0.0f, im[k], 1e-7);
    }

    for (uint32_t n : {2u, 8u, 64u}) {
        std::vector<float> r(n, 2.5f), i(n, 0.0f);
        ASSERT_EQ(0, fft_complex(r.data(), i.data(), static_cast<int32_t>(n), 1));
        EXPECT_NEAR(2.5 * n, r[0], 1e-4) << n;
        for (uint32_t k = 1; k < n; k++) {
            EXPECT_NEAR(0, r[k], 1e-5) << n << " " << k;
            EXPECT_NEAR(0, i[k], 1e-5) << n << " " << k;
        }
    }
}

// Forward unscaled with e^(-2 pi i m k / n) (the sign of common libraries),
// inverse divided by n, on complex input.
TEST(FourierTransform, MatchesThePlainTransform)
{
    for (uint32_t n : {2u, 4u, 16u, 256u}) {
        const std::vector<float> re = test_values(n, n), im = test_values(n, n + 7);
        std::vector<cplx> x(n);
        for (uint32_t k = 0; k < n; k++)
            x[k] = cplx(re[k], im[k]);
        for (int inverse : {0, 1}) {
            const std::vector<cplx> want = plain_dft(x, inverse != 0);
            std::vector<float> out_re(n), out_im(n);
            ASSERT_EQ(0, fft_float(n, inverse, re.data(), im.data(), out_re.data(), out_im.data()));
            const double tolerance = 1e-5 * (inverse ? 1 : n);
            for (uint32_t k = 0; k < n; k++) {
                EXPECT_NEAR(want[k].real(), out_re[k], tolerance) << n << " " << inverse << " " << k;
                EXPECT_NEAR(want[k].imag(), out_im[k], tolerance) << n << " " << inverse << " " << k;
            }
        }
    }
}

TEST(FourierTransform, ComplexRoundTripInPlace)
{
    const int32_t n = 1024;
    std::vector<float> re = test_values(n, 3), im = test_values(n, 4);
    const std::vector<float> re0 = re, im0 = im;
    ASSERT_EQ(0, fft_complex(re.data(), im.data(), n, 1));
    ASSERT_EQ(0, fft_complex(re.data(), im.data(), n, -1));
    for (int32_t k = 0; k < n; k++) {
        EXPECT_NEAR(re0[k], re[k], 1e-5);
        EXPECT_NEAR(im0[k], im[k], 1e-5);
    }
}

// fft_float runs the factor recurrence block by block, fft_complex and
// fft_2d take the same factors from a table made once: equal to the bit.
TEST(FourierTransform, TableAndRecurrenceAgreeToTheBit)
{
    const uint32_t n = 1024;
    const std::vector<float> re = test_values(n, 5), im = test_values(n, 6);
    for (int inverse : {0, 1}) {
        std::vector<float> out_re(n), out_im(n);
        ASSERT_EQ(0, fft_float(n, inverse, re.data(), im.data(), out_re.data(), out_im.data()));
        std::vector<float> in_re = re, in_im = im;
        ASSERT_EQ(0, fft_complex(in_re.data(), in_im.data(), static_cast<int32_t>(n), inverse ? -1 : 1));
        EXPECT_EQ(0, memcmp(out_re.data(), in_re.data(), n * sizeof(float))) << inverse;
        EXPECT_EQ(0, memcmp(out_im.data(), in_im.data(), n * sizeof(float))) << inverse;
    }
}

class FourierErrors : public KernelHost {};

TEST_F(FourierErrors, InternalErrorsArePrintedAndAnswerMinusOne)
{
    float re[4] = {1, 2, 3, 4}, im[4] = {};
    float out_re[4], out_im[4];
    const struct {
        int rc;
        const char *text;
    } cases[] = {
        {fft_float(6, 0, re, im, out_re, out_im), "Error in fft():  NumSamples=6 is not power of two"},
        {fft_float(1, 0, re, im, out_re, out_im), "Error in fft():  NumSamples=1 is not power of two"},
        {fft_float(4, 0, nullptr, im, out_re, out_im), "Error in fft_float():  RealIn == NULL"},
        {fft_float(4, 0, re, im, nullptr, out_im), "Error in fft_float():  RealOut == NULL"},
        {fft_float(4, 0, re, im, out_re, nullptr), "Error in fft_float():  ImagOut == NULL"},
        {fft_complex(re, im, 3, 1), "Error in fft():  NumSamples=3 is not power of two"},
        {bits_needed(1), ">>> Error in fftmisc: argument 1 to NumberOfBitsNeeded is too small."},
    };
    ASSERT_EQ(std::size(cases), printed().size());
    for (size_t k = 0; k < std::size(cases); k++) {
        EXPECT_EQ(-1, cases[k].rc) << cases[k].text;
        EXPECT_NE(std::string::npos, printed()[k].find(cases[k].text)) << printed()[k];
    }
    EXPECT_EQ(1.0f, re[0]);  // fft_complex left its input alone
}

// N rows of M values as nested rows, for fft_2d.
struct grid {
    int32_t rows, columns;
    float **re, **im;
    grid(int32_t n, int32_t m) : rows(n), columns(m), re(alloc_float_row_block(n, m, true)), im(alloc_float_row_block(n, m, true)) {}
    ~grid()
    {
        free_float_row_block(re, rows);
        free_float_row_block(im, rows);
    }
    grid(const grid &) = delete;
    grid &operator=(const grid &) = delete;
};

TEST(FourierTwoD, ConstantImageGivesItsMeanAndBack)
{
    grid g(4, 4);
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            g.re[i][j] = 8;
    ASSERT_EQ(0, fft_2d(g.re, g.im, 1, 4, 4));
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) {
            EXPECT_NEAR(i == 0 && j == 0 ? 8.0 : 0.0, g.re[i][j], 1e-6) << i << " " << j;
            EXPECT_NEAR(0.0, g.im[i][j], 1e-6);
        }
    ASSERT_EQ(0, fft_2d(g.re, g.im, -1, 4, 4));
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) {
            EXPECT_NEAR(8.0, g.re[i][j], 1e-5);
            EXPECT_NEAR(0.0, g.im[i][j], 1e-5);
        }
}

// The forward transform is the plain 2-D transform divided by N x M; the
// column pass works in groups of columns, so a width beyond one group and
// one that is not a multiple of it are both covered (M = 32, 2).
TEST(FourierTwoD, MatchesThePlainTransformScaled)
{
    const struct {
        int32_t rows, columns;
    } sizes[] = {{8, 32}, {16, 2}, {2, 64}};
    for (const auto &s : sizes) {
        grid g(s.rows, s.columns);
        const std::vector<float> values = test_values(static_cast<size_t>(2 * s.rows * s.columns), 11);
        std::vector<cplx> x(static_cast<size_t>(s.rows * s.columns));
        for (int32_t i = 0; i < s.rows; i++)
            for (int32_t j = 0; j < s.columns; j++) {
                const size_t k = static_cast<size_t>(i * s.columns + j);
                g.re[i][j] = values[2 * k];
                g.im[i][j] = values[2 * k + 1];
                x[k] = cplx(values[2 * k], values[2 * k + 1]);
            }
        ASSERT_EQ(0, fft_2d(g.re, g.im, 1, s.columns, s.rows));
        const double nm = static_cast<double>(s.rows) * s.columns;
        for (int32_t u = 0; u < s.rows; u++)
            for (int32_t v = 0; v < s.columns; v++) {
                cplx sum = 0;
                for (int32_t i = 0; i < s.rows; i++)
                    for (int32_t j = 0; j < s.columns; j++)
                        sum += x[static_cast<size_t>(i * s.columns + j)] *
                               std::polar(1.0, -2 * M_PI * (static_cast<double>(i * u) / s.rows +
                                                            static_cast<double>(j * v) / s.columns));
                EXPECT_NEAR(sum.real() / nm, g.re[u][v], 1e-5) << s.rows << "x" << s.columns << " " << u << "," << v;
                EXPECT_NEAR(sum.imag() / nm, g.im[u][v], 1e-5) << s.rows << "x" << s.columns << " " << u << "," << v;
            }
        ASSERT_EQ(0, fft_2d(g.re, g.im, -1, s.columns, s.rows));
        for (int32_t i = 0; i < s.rows; i++)
            for (int32_t j = 0; j < s.columns; j++) {
                const size_t k = static_cast<size_t>(i * s.columns + j);
                EXPECT_NEAR(values[2 * k], g.re[i][j], 1e-5);
                EXPECT_NEAR(values[2 * k + 1], g.im[i][j], 1e-5);
            }
    }
}

// Both transforms, the complex one and the one for a real input.
TEST(FourierTwoD, OtherDirectionsAndHugeSizesChangeNothing)
{
    for (auto transform : {fft_2d, fft_2d_real}) {
        grid g(4, 8);
        g.re[1][2] = 3;
        g.im[3][7] = -1;
        for (int direction : {0, 2, -2}) {
            EXPECT_EQ(0, transform(g.re, g.im, direction, 8, 4)) << direction;
            EXPECT_EQ(3.0f, g.re[1][2]);
            EXPECT_EQ(-1.0f, g.im[3][7]);
            EXPECT_EQ(0.0f, g.re[0][0]);
        }
        // Sizes whose padded length does not exist: -2 before anything is touched.
        EXPECT_EQ(ERR_NO_MEMORY, transform(g.re, g.im, 1, (int32_t{1} << 30) + 1, 4));
        EXPECT_EQ(ERR_NO_MEMORY, transform(g.re, g.im, -1, 8, INT32_MAX));
        EXPECT_EQ(3.0f, g.re[1][2]);
        EXPECT_EQ(-1.0f, g.im[3][7]);
        EXPECT_EQ(0.0f, g.re[0][0]);
    }
}

// Sizes that are not powers of two are padded: the caller's arrays hold the
// padded size and the transform covers all of it.
TEST(FourierTwoD, WidthAndHeightArePadded)
{
    grid g(8, 4);
    for (int i = 0; i < 8; i++)
        for (int j = 0; j < 4; j++)
            g.re[i][j] = 1;
    ASSERT_EQ(0, fft_2d(g.re, g.im, 1, 3, 5));
    EXPECT_NEAR(1.0, g.re[0][0], 1e-6);
    EXPECT_NEAR(0.0, g.re[7][3], 1e-6);
}

// The two-dimensional transform the plain way: the one-dimensional
// transform of every row, then of every column (columns first for the
// inverse), then the scale.
void plain_fft_2d(grid &g, int direction)
{
    const int32_t n = g.rows, m = g.columns;
    std::vector<float> in_re(static_cast<size_t>(n > m ? n : m)), in_im(in_re.size()), out_re(in_re.size()),
        out_im(in_re.size());
    const int inverse = direction < 0;
    auto rows = [&] {
        for (int32_t i = 0; i < n; i++) {
            ASSERT_EQ(0, fft_float(static_cast<uint32_t>(m), inverse, g.re[i], g.im[i], out_re.data(), out_im.data()));
            memcpy(g.re[i], out_re.data(), static_cast<size_t>(m) * sizeof(float));
            memcpy(g.im[i], out_im.data(), static_cast<size_t>(m) * sizeof(float));
        }
    };
    auto columns = [&] {
        for (int32_t j = 0; j < m; j++) {
            for (int32_t i = 0; i < n; i++) {
                in_re[static_cast<size_t>(i)] = g.re[i][j];
                in_im[static_cast<size_t>(i)] = g.im[i][j];
            }
            ASSERT_EQ(0, fft_float(static_cast<uint32_t>(n), inverse, in_re.data(), in_im.data(), out_re.data(),
                                   out_im.data()));
            for (int32_t i = 0; i < n; i++) {
                g.re[i][j] = out_re[static_cast<size_t>(i)];
                g.im[i][j] = out_im[static_cast<size_t>(i)];
            }
        }
    };
    if (inverse) {
        columns();
        rows();
    } else {
        rows();
        columns();
    }
    const float scale = static_cast<float>(static_cast<size_t>(n) * static_cast<size_t>(m));
    for (int32_t i = 0; i < n; i++)
        for (int32_t j = 0; j < m; j++) {
            g.re[i][j] = inverse ? g.re[i][j] * scale : g.re[i][j] / scale;
            g.im[i][j] = inverse ? g.im[i][j] * scale : g.im[i][j] / scale;
        }
}

// fft_2d transforms many rows or columns side by side in vector registers
// (SSE2, AVX or AVX-512, on every vector path the machine has): every value
// must come out as the plain row and column transforms make it, to the bit,
// in both directions, for random values and for values full of ties, zeros
// and extremes, at sizes below, at and above one group of lanes.
TEST(FourierTwoD, VectorPassesMatchThePlainTransformToTheBit)
{
    const struct {
        int32_t rows, columns;
    } sizes[] = {{2, 2}, {2, 64}, {16, 2}, {4, 8}, {8, 32}, {32, 64}, {128, 16}};
    const struct {
        const char *name;
        float (*value)(int32_t i, int32_t j, uint32_t &seed);
    } inputs[] = {
        {"random",
         [](int32_t, int32_t, uint32_t &seed) {
             seed = seed * 1103515245u + 12345u;
             return static_cast<float>((seed >> 8) & 0xFFFF) / 32768.0f - 1.0f;
         }},
        {"ties", [](int32_t i, int32_t j, uint32_t &) { return static_cast<float>((i * 3 + j) % 3) - 1.0f; }},
        {"impulse", [](int32_t i, int32_t j, uint32_t &) { return i == 1 && j == 0 ? 1.0f : 0.0f; }},
        {"constant", [](int32_t, int32_t, uint32_t &) { return 255.0f; }},
        {"extremes",
         [](int32_t i, int32_t j, uint32_t &) {
             const float v[] = {3e38f, -1e-38f, 1e-45f, 0.0f, -0.0f, 7.0f};
             return v[(i + 2 * j) % 6];
         }},
    };
    on_every_simd_path([&](simd_path path) {
        for (const auto &s : sizes)
            for (const auto &in : inputs)
                for (int direction : {1, -1}) {
                    grid fast(s.rows, s.columns), plain(s.rows, s.columns);
                    uint32_t seed = static_cast<uint32_t>(s.rows * 131 + s.columns);
                    for (int32_t i = 0; i < s.rows; i++)
                        for (int32_t j = 0; j < s.columns; j++) {
                            fast.re[i][j] = plain.re[i][j] = in.value(i, j, seed);
                            fast.im[i][j] = plain.im[i][j] = in.value(j, i, seed);
                        }
                    ASSERT_EQ(0, fft_2d(fast.re, fast.im, direction, s.columns, s.rows));
                    plain_fft_2d(plain, direction);
                    for (int32_t i = 0; i < s.rows; i++) {
                        const size_t bytes = static_cast<size_t>(s.columns) * sizeof(float);
                        ASSERT_EQ(0, memcmp(plain.re[i], fast.re[i], bytes))
                            << in.name << " " << s.rows << "x" << s.columns << " direction " << direction << " row "
                            << i << " " << on_path(path);
                        ASSERT_EQ(0, memcmp(plain.im[i], fast.im[i], bytes))
                            << in.name << " " << s.rows << "x" << s.columns << " direction " << direction << " row "
                            << i << " " << on_path(path);
                    }
                }
    });
}

// The transform of a real input against the complex transform of the same
// values with zero imaginary parts: within a few float roundings of the
// largest value, in both directions, in SSE2 and in the widest registers
// (which must agree to the bit). The sizes take in two rows (one pair), a
// row count beyond one group of pairs (2 x 16 rows), half spectra narrower
// and wider than one group of columns (M / 2 + 1 of 2 .. 129), a width of
// 2, and an image padded from 5 x 3 into its 8 x 4 arrays. The imaginary
// arrays start full of NaN: they are written only.
TEST(FourierTwoD, RealInputMatchesTheComplexTransform)
{
    const struct {
        int32_t rows, columns, height, width;
    } sizes[] = {{2, 2, 2, 2},    {2, 64, 2, 64},   {16, 2, 16, 2},   {4, 8, 4, 8},     {8, 32, 8, 32},
                 {32, 64, 32, 64}, {128, 16, 128, 16}, {64, 256, 64, 256}, {8, 4, 5, 3}};
    for (const auto &s : sizes)
        for (int direction : {1, -1}) {
            const std::vector<float> values = test_values(static_cast<size_t>(s.rows * s.columns), 17);
            grid complex(s.rows, s.columns), sse2(s.rows, s.columns), widest(s.rows, s.columns);
            for (int32_t i = 0; i < s.height; i++)
                for (int32_t j = 0; j < s.width; j++)
                    complex.re[i][j] = sse2.re[i][j] = widest.re[i][j] = values[static_cast<size_t>(i * s.columns + j)];
            for (int32_t i = 0; i < s.rows; i++)
                for (int32_t j = 0; j < s.columns; j++)
                    sse2.im[i][j] = widest.im[i][j] = NAN;
            ASSERT_EQ(0, fft_2d(complex.re, complex.im, direction, s.width, s.height));
            set_simd_path(simd_path::scalar);
            ASSERT_EQ(0, fft_2d_real(sse2.re, sse2.im, direction, s.width, s.height));
            reset_simd_path();
            ASSERT_EQ(0, fft_2d_real(widest.re, widest.im, direction, s.width, s.height));
            double largest = 0;
            for (int32_t i = 0; i < s.rows; i++)
                for (int32_t j = 0; j < s.columns; j++)
                    largest = fmax(largest, hypot(complex.re[i][j], complex.im[i][j]));
            const double tolerance = 4e-7 * largest;
            for (int32_t i = 0; i < s.rows; i++) {
                const size_t bytes = static_cast<size_t>(s.columns) * sizeof(float);
                ASSERT_EQ(0, memcmp(sse2.re[i], widest.re[i], bytes)) << s.rows << "x" << s.columns << " row " << i;
                ASSERT_EQ(0, memcmp(sse2.im[i], widest.im[i], bytes)) << s.rows << "x" << s.columns << " row " << i;
                for (int32_t j = 0; j < s.columns; j++) {
                    ASSERT_NEAR(complex.re[i][j], widest.re[i][j], tolerance)
                        << s.rows << "x" << s.columns << " direction " << direction << " at " << i << "," << j;
                    ASSERT_NEAR(complex.im[i][j], widest.im[i][j], tolerance)
                        << s.rows << "x" << s.columns << " direction " << direction << " at " << i << "," << j;
                }
            }
        }
}

}  // namespace
}  // namespace ril
