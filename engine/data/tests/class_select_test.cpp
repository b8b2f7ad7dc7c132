// selcl and selcld.
#include <gtest/gtest.h>

#include "data/tests/class_host.h"

namespace ril {
namespace {

using ints = std::vector<int32_t>;
using texts = std::vector<std::string>;

class ClassSelect : public ClassHost {};

TEST_F(ClassSelect, SelclMakesAClassOfThePositivePositions)
{
    add_ints("d", "v", {3, 0, -1, 8, 1});
    EXPECT_EQ(0, run("selcl -cout c -clout big -expr 'd.v' > 2;"));
    EXPECT_EQ(USAGE_CLDATA, usage_of("c"));
    // Members are record positions, not values: 3 at position 0 and 8 at position 3 exceed 2.
    EXPECT_EQ(ints({0, 3}), ints_at("c.big"));
    // An int expression selects the positive values; an existing class of
    // the name is replaced, the others stay.
    EXPECT_EQ(0, run("selcl -cout c -clout pos -expr 'd.v';"));
    EXPECT_EQ(0, run("selcl -cout c -clout big -expr 'd.v' > 7;"));
    // big now stands after pos although it was made first, so replacing a class moves it to the
    // end of the member order.
    EXPECT_EQ(classes({{"pos", {0, 3, 4}}, {"big", {3}}}), cldata_at("c"));
    // A selection of nothing still succeeds and makes an empty class.
    EXPECT_EQ(0, run("selcl -cout c -clout none -expr 'd.v' > 100;"));
    EXPECT_EQ(ints(), ints_at("c.none"));
}

TEST_F(ClassSelect, SelclFailures)
{
    add_floats("d", "w", {1.0f});
    // A float expression is refused, although a comparison or an int field is accepted.
    EXPECT_EQ(-440, run("selcl -cout c -clout a -expr 'd.w';"));
    EXPECT_EQ(-407, run("selcl -cout c -clout a -expr 'd.nothing' > 1;"));
    EXPECT_FALSE(exists("c"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("selcl -cout c -expr 1;"));
}

class SelectedClasses : public ClassSelect {
protected:
    void SetUp() override
    {
        ClassSelect::SetUp();
        add_cldata("c", {{"a", {1, 2}}, {"b", {5}}, {"e", {}}});
        // selcld reads one value per class in member order, so this picks a and e and leaves out
        // b.
        add_ints("pick", "v", {1, 0, 1});
    }
};

TEST_F(SelectedClasses, SelcldLinksTheSelectedClassesThemselves)
{
    EXPECT_EQ(0, run("selcld -c c -cout s -expr 'pick.v';"));
    EXPECT_EQ(classes({{"a", {1, 2}}, {"e", {}}}), cldata_at("s"));
    // One entry, two class data: a change through either shows in both.
    EXPECT_EQ(0, run("updcl -cl s.a -id 7"));
    EXPECT_EQ(ints({1, 2, 7}), ints_at("c.a"));
    // e had no members, so seeing 4 through s shows that the entry itself is shared and not just
    // its values.
    EXPECT_EQ(0, run("updcl -cl c.e -id 4"));
    EXPECT_EQ(ints({4}), ints_at("s.e"));
}

TEST_F(SelectedClasses, SelcldWithEmptyKeepsEveryName)
{
    EXPECT_EQ(0, run("selcld -c c -cout s -expr 'pick.v' = 0; -empty"));
    // The expression gives 0, 1, 0. Only b is linked with its members; a and e appear as empty
    // classes, and c.a keeps its own.
    EXPECT_EQ(classes({{"a", {}}, {"b", {5}}, {"e", {}}}), cldata_at("s"));
    EXPECT_EQ(ints({1, 2}), ints_at("c.a"));
}

TEST_F(SelectedClasses, SelcldFailures)
{
    add_ints("two", "v", {1, 1});
    // Clears earlier output so that the comparison below sees just the message of this run.
    clear_printed();
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("selcld -c c -cout s -expr 'two.v';"));
    EXPECT_EQ(texts({" - Num of classes in cldata = 3 != in expression = 2"}), printed());
    EXPECT_FALSE(exists("s"));
    EXPECT_EQ(-440, run("selcld -c c -cout s -expr \"a\";"));
    EXPECT_EQ(ERR_NOT_FOUND, run("selcld -c none -cout s -expr 1;"));
    add_cldata("s", {});
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("selcld -c c -cout s -expr 'pick.v';"));
    // The refused run must leave the existing class data as it was, here still empty.
    EXPECT_EQ(classes(), cldata_at("s"));
}

}  // namespace
}  // namespace ril
