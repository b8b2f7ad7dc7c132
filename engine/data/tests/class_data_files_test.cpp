// Class data of many classes through its file: uniq of a daily series with
// gaps makes a class per day, and save and load keep every one.
#include <string>
#include <vector>

#include "data/tests/data_host.h"
#include "testing/scratch_dir.h"

namespace ril {
namespace {

class ClassDataFiles : public DataHost {
protected:
    // A line through the whole chain of modules, as a host runs it: 0, or
    // nonzero for an error (printed).
    int host_line(const std::string &line) { return KernelHost::run(line, 0).result; }

    ScratchDir dir_;
};

// Days since 1970 from 1968-01-01 to 2040-12-31, every eighth one missing:
// 23,331 of 26,664 (pandas' date_range), far more than 10,000 classes.
TEST_F(ClassDataFiles, ADailySeriesOfDistinctDaysSavesAndLoadsBack)
{
    dir_.enter();
    std::vector<int32_t> days;
    for (int32_t i = 0; i < 26664; i++)
        if (i % 8 != 7)
            days.push_back(-731 + i);
    ASSERT_EQ(23331u, days.size());
    add_ints("t", "day", days);
    ASSERT_EQ(0, run("uniq -d t -cout u"));
    const std::vector<std::string> names = members_of("u");
    ASSERT_EQ(23331u, names.size());
    EXPECT_EQ("day_-731", names.front());
    EXPECT_EQ("day_25931", names.back());

    ASSERT_EQ(0, host_line("save u -o u.cld"));
    ASSERT_EQ(0, host_line("load u.cld -n v"));
    ASSERT_EQ(names, members_of("v"));
    for (size_t c = 0; c < names.size(); c += 997) {
        SCOPED_TRACE(names[c]);
        EXPECT_EQ(ints_at(("u." + names[c]).c_str()), ints_at(("v." + names[c]).c_str()));
        EXPECT_EQ((std::vector<int32_t>{static_cast<int32_t>(c)}), ints_at(("v." + names[c]).c_str()));
    }
}

// The count a header gives is held against the bytes after it before the
// list of classes is made: two billion classes in a file of a few lines end
// at once, with a line.
TEST_F(ClassDataFiles, AClassCountTheFileCannotHoldIsRefusedAtOnce)
{
    dir_.enter();
    const std::string head = "ril_cldata\nname: c\nfiletype: 5\ncontents: 200\ndelimitter: 32\nclasses: ";
    dir_.write("big.cld", head + "2000000000\nclass_info\n201 1 a 1 0 \n201 1 b 1 1 \n");
    EXPECT_NE(0, host_line("load big.cld -n c"));
    EXPECT_NE(std::string::npos, printed_text().find("Returned error -300")) << printed_text();
    EXPECT_NE(std::string::npos, printed_text().find("its header gives 2000000000 classes, and the 26 bytes after it "
                                                    "hold at most 3 class lines"))
        << printed_text();
    EXPECT_FALSE(exists("c"));
    // As many as the lines hold load.
    dir_.write("two.cld", head + "2\nclass_info\n201 1 a 1 0 \n201 1 b 1 1 \n");
    ASSERT_EQ(0, host_line("load two.cld -n c"));
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), members_of("c"));
}

}  // namespace
}  // namespace ril
