// The real pieces of package/ under ghostscript: a drawing renders, and its
// filled shapes land where they should at the origin and away from it (an
// item's clip or translation leaking into the next would move them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/views/image_items.h"
#include "graphics/postscript/postscript_writer.h"
#include "kernel/executor/executor.h"
#include "testing/kernel_host.h"
#include "testing/scratch_dir.h"

namespace ril {
namespace {

struct rgb_image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
    // Pixel (x, y) with y counted up from the bottom, as in the drawing.
    const unsigned char *at(int x, int y) const
    {
        return &pixels[(static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
    }
};

// The next number of a PPM header, skipping blanks and "#" comment lines.
int header_number(std::istream &in)
{
    for (;;) {
        int c = in.peek();
        if (c == '#') {
            std::string comment;
            std::getline(in, comment);
        } else if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            in.get();
        } else {
            break;
        }
    }
    int v = 0;
    in >> v;
    return in ? v : 0;
}

// A binary PPM as ghostscript writes it; width 0 when unreadable.
rgb_image read_ppm(const std::string &path)
{
    rgb_image image;
    std::ifstream in(path, std::ios::binary);
    char magic[2] = {};
    in.read(magic, 2);
    if (!in || magic[0] != 'P' || magic[1] != '6')
        return {};
    image.width = header_number(in);
    image.height = header_number(in);
    int max = header_number(in);
    in.get();
    if (!in || max != 255 || image.width <= 0 || image.height <= 0 || image.width > 4096 || image.height > 4096)
        return {};
    image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3);
    in.read(reinterpret_cast<char *>(image.pixels.data()), static_cast<std::streamsize>(image.pixels.size()));
    if (!in)
        return {};
    return image;
}

bool have_ghostscript() { return std::system("command -v gs >/dev/null 2>&1") == 0; }

int run_gs(const std::string &device, const std::string &out, const std::string &in)
{
    std::string line = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=" + device + " -r72 -dEPSCrop -sOutputFile='" +
                       out + "' '" + in + "' >/dev/null 2>&1";
    return std::system(line.c_str());
}

class PsSmoke : public KernelHost {
protected:
    void SetUp() override
    {
        KernelHost::SetUp();
        saved_home_ = home_directory();
        set_home_directory((std::string(RIL_SOURCE_DIR) + "/package/").c_str());
    }
    void TearDown() override
    {
        free_image_items(&list_);
        set_home_directory(saved_home_.c_str());
        KernelHost::TearDown();
    }
    // A red square over (10..40, 10..40) and a blue disc round (70, 70) of
    // radius 15 in a 100 x 100 drawing, with a line, and a clipped black
    // text whose box is (45..95, 5..25).
    void make_picture()
    {
        item_place p;
        p.fg = 1000;
        p.bg = 1002;
        const std::vector<point3> square = {{0.1f, 0.1f, 0}, {0.4f, 0.1f, 0}, {0.4f, 0.4f, 0}, {0.1f, 0.4f, 0}};
        ASSERT_EQ(0, push_points(&list_, p, ITEM_POLYGON, square.data(), square.size()));
        p.bg = 1004;
        ASSERT_EQ(0, push_ellipse(&list_, p, {0.7f, 0.7f, 0}, 0.15f));
        p.bg = 1001;
        ASSERT_EQ(0, push_line(&list_, p, {0.1f, 0.9f, 0}, {0.9f, 0.9f, 0}));
        ASSERT_EQ(0, push_text(&list_, p, {0.45f, 0.05f, 0}, 0.5f, 0.2f, 0, "HH"));
    }

    ScratchDir dir_;
    ImageItem *list_ = nullptr;
    std::string saved_home_;
};

TEST_F(PsSmoke, DrawingsRenderWithShapesInPlace)
{
    if (!have_ghostscript())
        GTEST_SKIP() << "ghostscript (gs) is not installed: the drawing is not rendered";
    make_picture();
    for (int origin : {0, 1}) {
        SCOPED_TRACE(origin ? "origin 50 20" : "origin 0 0");
        ps_frame f;
        f.w = f.h = 100;
        f.x0 = origin ? 50 : 0;
        f.y0 = origin ? 20 : 0;
        std::string eps = dir_.file("d.eps");
        ASSERT_EQ(0, write_postscript(list_, f, eps.c_str()));
        EXPECT_EQ(0, run_gs("png16m", dir_.file("d.png"), eps));
        ASSERT_EQ(0, run_gs("ppmraw", dir_.file("d.ppm"), eps));
        rgb_image image = read_ppm(dir_.file("d.ppm"));
        ASSERT_EQ(100, image.width);
        ASSERT_EQ(100, image.height);
        const unsigned char *red = image.at(25, 25);
        EXPECT_GT(red[0], 200);
        EXPECT_LT(red[1], 50);
        EXPECT_LT(red[2], 50);
        const unsigned char *blue = image.at(70, 70);
        EXPECT_LT(blue[0], 50);
        EXPECT_LT(blue[1], 50);
        EXPECT_GT(blue[2], 200);
        // The text's box is its clip: a first baseline at the box's top
        // would leave the box without ink.
        int ink = 0;
        for (int y = 5; y < 25; y++)
            for (int x = 45; x < 95; x++)
                if (image.at(x, y)[0] < 100 && image.at(x, y)[1] < 100 && image.at(x, y)[2] < 100)
                    ink++;
        EXPECT_GT(ink, 20);
        const unsigned char *paper = image.at(90, 40);
        EXPECT_GT(paper[0], 200);
        EXPECT_GT(paper[1], 200);
        EXPECT_GT(paper[2], 200);
    }
}

// A black label over a black bar: with a background colour it stands on a
// box of it and can be read; without one the bar shows through.
TEST_F(PsSmoke, ALabelWithABackgroundStandsOnABoxOfIt)
{
    if (!have_ghostscript())
        GTEST_SKIP() << "ghostscript (gs) is not installed: the drawing is not rendered";
    for (const int32_t background : {1001, -1}) {
        SCOPED_TRACE(background);
        free_image_items(&list_);
        // Pushed at the list's head: the label first, so it is drawn last.
        item_place label;
        label.fg = 1000;
        label.bg = background;
        ASSERT_EQ(0, push_text(&list_, label, {0.2f, 0.4f, 0}, 0, 0, 1, "HHHH"));
        item_place bar;
        bar.fg = bar.bg = 1000;
        const std::vector<point3> square = {{0.1f, 0.1f, 0}, {0.9f, 0.1f, 0}, {0.9f, 0.9f, 0}, {0.1f, 0.9f, 0}};
        ASSERT_EQ(0, push_points(&list_, bar, ITEM_POLYGON, square.data(), square.size()));
        ps_frame f;
        f.w = f.h = 100;
        std::string eps = dir_.file("label.eps");
        ASSERT_EQ(0, write_postscript(list_, f, eps.c_str()));
        ASSERT_EQ(0, run_gs("ppmraw", dir_.file("label.ppm"), eps));
        rgb_image image = read_ppm(dir_.file("label.ppm"));
        ASSERT_EQ(100, image.width);
        int paper = 0, ink = 0;
        for (int y = 30; y < 45; y++)
            for (int x = 20; x < 40; x++) {
                paper += image.at(x, y)[0] > 200;
                ink += image.at(x, y)[0] < 50;
            }
        if (background < 0) {
            EXPECT_EQ(paper, 0);
        } else {
            EXPECT_GT(paper, 20);
            EXPECT_GT(ink, 20);
        }
    }
}

}  // namespace
}  // namespace ril
