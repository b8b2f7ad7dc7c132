// Counts typed on a command line that size memory go through the request
// limit before anything is made, in every module: each line below once
// allocated (or looped over) what its count asked for and now answers at
// once, leaving the name space as it was. The same words still work with
// counts within the limit.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "kernel/platform/memory_limit.h"
#include "testing/kernel_host.h"

namespace ril {
namespace {

class TypedCounts : public KernelHost {
protected:
    void SetUp() override
    {
        KernelHost::SetUp();
        // A fixed limit keeps the test the same on every machine (as on one
        // of 16 GB).
        set_request_limit(2.0 * (1u << 30));
        for (const char *line : {
                 "setdata -f survey.age -vals 0=23 1=31 2=52 3=70; -len 4 -t float",
                 "setdata -f survey.income -vals 0=1.2 1=2.1 2=3.9 3=2.0; -len 4 -t float",
                 "setdata -f survey.score -vals 0=0.1 1=0.4 2=0.8 3=0.3; -len 4 -t float",
                 "setdata -f two.x -vals 0=0 1=3; -len 2 -t float",
                 "setdata -f two.y -vals 0=0 1=4; -len 2 -t float",
                 "setdata -f two.frame -vals 0=0 1=0; -len 2 -t int",
                 "setdata -f dens.v -vals 0=0.5 1=1.5; -len 2 -t float",
                 "setdata -f dens.p -vals 0=1 1=1; -len 2 -t float",
                 "setdata -f pts.x -vals 0=1 1=2; -len 2 -t int",
                 "setdata -f pts.y -vals 0=1 1=2; -len 2 -t int",
                 "setdata -f pts.g -vals 0=10 1=200; -len 2 -t int",
                 "setdata -f codes.n -vals 0=1 1=5; -len 2 -t int",
                 "setdata -f tiles.files -vals 0=none.gif; -len 1 -t string",
                 "addcld -c tiles_cl",
                 "imcreate -n win -t 2 -d 8 -w 10 -h 10",
                 "im2image -gray win -dest pic",
                 "som -d survey -l 3 -sout m",
             })
            ASSERT_EQ(0, run(line).result) << line;
    }
    void TearDown() override
    {
        set_request_limit(0);
        KernelHost::TearDown();
    }

    // The code a line reported (" Returned error N: ..."), or its result.
    int code(const std::string &line)
    {
        const line_run r = run(line);
        for (const std::string &text : r.printed)
            if (text.rfind(" Returned error ", 0) == 0)
                return std::stoi(text.substr(16));
        return r.result;
    }
};

TEST_F(TypedCounts, HugeCountsAnswerAtOnceAndMakeNothing)
{
    struct count_case {
        const char *line;
        int code;
    };
    const count_case cases[] = {
        // Seven arrays of 10^8 x 4 weights in the first layer.
        {"bp -di survey -do survey -net 2 100000000 3 -nout N -em 1", ERR_NO_MEMORY},
        {"rprop -di survey -do survey -net 2 2147483647 3 -nout N -em 1", ERR_NO_MEMORY},
        // Two matrices of 21003^2 floats from the weights of -net.
        {"lmbp -di survey -do survey -net 2 3000 3 -nout N -em 1", ERR_NO_MEMORY},
        {"imrandpoints -dout rp -pnts 300000000", ERR_NO_MEMORY},
        {"imkernel1d -v dens.v -p dens.p -dout kd -pins 2147483647", ERR_NO_MEMORY},
        {"impointfieldstat -i win -d two -dout st -pnts 2147483647 -K", ERR_NO_MEMORY},
        {"imnearestneighbour -d two -dout nn -k 2147483647", ERR_NO_MEMORY},
        {"hough -in pic -out h -r 100000 -t 100000", ERR_NO_MEMORY},
        {"mosaic -out mo -c tiles_cl -f tiles.files -w 2147483647 -h 2147483647 -corner", ERR_NO_MEMORY},
        {"f2i -d pts -iout img -xsize 100000 -ysize 100000", ERR_NO_MEMORY},
        {"sammon -d survey -dout sm -dim 2147483647", ERR_NO_MEMORY},
        {"psl -s m -l 1 -dout g -dim 2147483647", ERR_NO_MEMORY},
        {"somcln -s m -d survey -dout near -l 1 -nn 2147483647", ERR_NO_MEMORY},
        {"plan -fac 30 -full -dout p", ERR_NO_MEMORY},
        {"loccode -f codes.n -fout lc -l 2147483647", ERR_NO_MEMORY},
        {"concseq -d survey -dout cs -len 2147483647 -empty", ERR_NO_MEMORY},
        // Fields without values are made too: -dim of them.
        {"gen -U 0 1 -dout u -s 0 -dim 2147483647", ERR_NO_MEMORY},
    };
    const std::vector<std::string> before = said("ls");
    for (const count_case &c : cases) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(c.code, code(c.line)) << c.line;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 2.0) << c.line;
        EXPECT_EQ(before, said("ls")) << c.line;
    }
}

TEST_F(TypedCounts, CountsWithinTheLimitStillWork)
{
    for (const char *line : {
             "bp -di survey -do survey -net 2 4 3 -nout N -em 1",
             "lmbp -di survey -do survey -net 2 4 3 -nout L -em 1",
             "imrandpoints -dout rp -pnts 10",
             "imkernel1d -v dens.v -p dens.p -dout kd -pins 10",
             "impointfieldstat -i win -d two -dout st -pnts 5 -K",
             "imnearestneighbour -d two -dout nn -k 3",
             "hough -in pic -out h -r 30 -t 36",
             "f2i -d pts -iout img -xsize 20 -ysize 20",
             "sammon -d survey -dout sm -dim 2 -imax 2",
             "psl -s m -l 1 -dout g -dim 3",
             "somcln -s m -d survey -dout near -l 1 -nn 2",
             "plan -fac 3 -full -dout p",
             "loccode -f codes.n -fout lc -l 3",
             "concseq -d survey -dout cs -len 2",
             "gen -U 0 1 -dout u -s 0 -dim 3",
         })
        EXPECT_EQ(0, code(line)) << line;
    for (const char *made : {"N", "L", "rp.x", "kd.value", "st", "nn", "h", "sm", "g", "near", "p", "cs", "u"})
        EXPECT_TRUE(exists(made)) << made;
}

}  // namespace
}  // namespace ril
