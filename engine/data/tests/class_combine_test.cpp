// clinsec, clunion, cldiff, mergecld, findcl.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/frames/class_ops.h"
#include "data/tests/class_host.h"

namespace ril {
namespace {

using ints = std::vector<int32_t>;

// Adds nothing to ClassHost; the name only groups the tests of the operations that combine two
// class data or two classes.
class ClassCombine : public ClassHost {};

// Classes are treated as multisets: a holds 1, 3, 3, 5 and b holds 3, 5, 5. For each value the
// intersection takes the smaller count, the union the larger and the difference the gap between
// them, so 3 (twice and once) appears once, twice and once.
TEST_F(ClassCombine, SetOperationsGiveDescendingResultsAndSortTheirInputs)
{
    struct {
        const char *word;
        ints result;
    } cases[] = {
        {"clinsec", {5, 3}},
        {"clunion", {5, 5, 3, 3, 1}},
        {"cldiff", {5, 3, 1}},
    };
    for (const auto &c : cases) {
        // Each case needs fresh inputs, since the operation before it sorted c.a and c.b in place,
        // and a free output, since an existing one is refused.
        remove_path(sys(), "c");
        remove_path(sys(), "o");
        add_cldata("c", {{"a", {5, 1, 3, 3}}, {"b", {3, 5, 5}}});
        EXPECT_EQ(0, run((std::string(c.word) + " -clout o.r -cl1 c.a -cl2 c.b").c_str())) << c.word;
        EXPECT_EQ(c.result, ints_at("o.r")) << c.word;
        // Only o.r was named in the command, so the frame above it was made on the way, as class
        // data.
        EXPECT_EQ(USAGE_CLDATA, usage_of("o")) << c.word;
        EXPECT_EQ(ints({1, 3, 3, 5}), ints_at("c.a")) << c.word;
        EXPECT_EQ(ints({3, 5, 5}), ints_at("c.b")) << c.word;
    }
}

TEST_F(ClassCombine, SetOperationsWithAnEmptySide)
{
    struct {
        const char *word;
        const char *cl1;
        const char *cl2;
        ints result;
        ints other_after;  // the non-empty input afterwards
    } cases[] = {
        {"clunion", "c.e", "c.b", {2, 4}, {2, 4}},
        {"cldiff", "c.e", "c.b", {2, 4}, {2, 4}},
        {"clinsec", "c.e", "c.b", {}, {4, 2}},  // cl2 is left alone
        {"clunion", "c.b", "c.e", {2, 4}, {2, 4}},
        {"clinsec", "c.b", "c.e", {}, {2, 4}},
        {"clunion", "c.e", "c.e", {}, {4, 2}},
    };
    for (const auto &c : cases) {
        remove_path(sys(), "c");
        remove_path(sys(), "out");
        add_cldata("c", {{"e", {}}, {"b", {4, 2}}});
        std::string line = std::string(c.word) + " -clout out -cl1 " + c.cl1 + " -cl2 " + c.cl2;
        EXPECT_EQ(0, run(line.c_str())) << line;
        EXPECT_EQ(c.result, ints_at("out")) << line;
        EXPECT_EQ(c.other_after, ints_at("c.b")) << line;
    }
}

// In order: an output that exists (here also an input), a missing second class, a missing option,
// and an output name that ends in a dot.
TEST_F(ClassCombine, SetOperationFailures)
{
    add_cldata("c", {{"a", {1}}, {"b", {2}}});
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("clunion -clout c.a -cl1 c.a -cl2 c.b"));
    EXPECT_EQ(ERR_NOT_FOUND, run("clunion -clout o -cl1 c.a -cl2 c.none"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("cldiff -clout o -cl1 c.a"));
    EXPECT_EQ(ERR_BAD_NAME, run("clunion -clout o. -cl1 c.a -cl2 c.b"));
    EXPECT_FALSE(exists("o"));
}

// Expected results come from counting each value in the local a and b, which the operations cannot
// reorder.
TEST_F(ClassCombine, SetOperationsAgreeWithMultisetArithmetic)
{
    uint32_t state = 3;
    auto next = [&state](int range) {
        // The fixed seed makes every run see the same data. The shift drops the low bits, which
        // repeat with short periods in a generator modulo 2^32.
        state = state * 1103515245u + 12345u;
        return static_cast<int32_t>((state >> 8) % static_cast<uint32_t>(range));
    };
    for (int round = 0; round < 30; round++) {
        // Up to 39 values drawn from only 12 give many duplicates, and a size of 0 brings in the
        // empty sides.
        ints a(static_cast<size_t>(next(40))), b(static_cast<size_t>(next(40)));
        for (int32_t &v : a)
            v = next(12);
        for (int32_t &v : b)
            v = next(12);
        remove_path(sys(), "c");
        add_cldata("c", {{"a", a}, {"b", b}});
        // The three outputs lie beside their inputs in c, and the later operations read a and b as
        // the earlier ones left them.
        ASSERT_EQ(0, class_set_operation(sys(), "c.i", "c.a", "c.b", CLASS_INTERSECTION));
        ASSERT_EQ(0, class_set_operation(sys(), "c.u", "c.a", "c.b", CLASS_UNION));
        ASSERT_EQ(0, class_set_operation(sys(), "c.d", "c.a", "c.b", CLASS_SYMMETRIC_DIFFERENCE));
        ints in, un, df;
        // Counting down from the largest possible value builds the lists in the descending order
        // of the results.
        for (int32_t v = 11; v >= 0; v--) {
            long ca = std::count(a.begin(), a.end(), v), cb = std::count(b.begin(), b.end(), v);
            bool both = !a.empty() && !b.empty();
            in.insert(in.end(), static_cast<size_t>(both ? std::min(ca, cb) : 0), v);
            un.insert(un.end(), static_cast<size_t>(std::max(ca, cb)), v);
            df.insert(df.end(), static_cast<size_t>(std::max(ca, cb) - std::min(ca, cb)), v);
        }
        // One empty side: the other side ascending.
        if (a.empty() || b.empty()) {
            std::reverse(un.begin(), un.end());
            std::reverse(df.begin(), df.end());
        }
        EXPECT_EQ(in, ints_at("c.i")) << round;
        EXPECT_EQ(un, ints_at("c.u")) << round;
        EXPECT_EQ(df, ints_at("c.d")) << round;
    }
}

// An element of c1 is the position of a class in c2, replaced by that class's elements: x holds 0
// and 2, so it becomes p followed by r, {10, 11, 13}.
TEST_F(ClassCombine, MergecldComposesGroupings)
{
    add_cldata("c1", {{"x", {0, 2}}, {"y", {1}}, {"z", {}}});
    add_cldata("c2", {{"p", {10, 11}}, {"q", {12}}, {"r", {13}}});
    EXPECT_EQ(0, run("mergecld -c1 c1 -c2 c2 -cout m"));
    EXPECT_EQ(classes({{"x", {10, 11, 13}}, {"y", {12}}, {"z", {}}}), cldata_at("m"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("mergecld -c1 c1 -c2 c2 -cout m"));
}

TEST_F(ClassCombine, MergecldRefusesElementsThatAreNoClassNumbers)
{
    add_cldata("c2", {{"p", {10}}, {"q", {12}}});
    // c2 has classes 0 and 1, so 2 is the first number past the end and -1 lies just below the
    // start. The valid 0 before it must not leave a partial m behind.
    for (int32_t bad : {2, -1}) {
        remove_path(sys(), "c1");
        add_cldata("c1", {{"x", {0, bad}}});
        EXPECT_EQ(ERR_INDEX_OVERFLOW, run("mergecld -c1 c1 -c2 c2 -cout m")) << bad;
        EXPECT_FALSE(exists("m"));
    }
}

TEST_F(ClassCombine, MergeAndFindGoOnAfterAFailedClassAndAnswerTheFailure)
{
    // A class name that fits below "c" but not below the longer "mmmm".
    std::string long_name(252, 'n');
    // "c." and the name make 254 characters, "mmmm." and the name 257. The failing class stands in
    // the middle, so w in the output shows that the loop went on.
    add_cldata("c", {{"x", {0}}, {long_name, {1}}, {"w", {1}}});
    add_cldata("c2", {{"p", {10}}, {"q", {12}}});
    EXPECT_EQ(ERR_PATH_TOO_LONG, run("mergecld -c1 c -c2 c2 -cout mmmm"));
    EXPECT_EQ(classes({{"x", {10}}, {"w", {12}}}), cldata_at("mmmm"));
    EXPECT_EQ(ERR_PATH_TOO_LONG, run("findcl -c1 c2 -c2 c -cout ffff"));
    // The classes of c2 hold only 10 and 12, so the elements 0 and 1 are found nowhere and both
    // lists are empty.
    EXPECT_EQ(classes({{"x", {}}, {"w", {}}}), cldata_at("ffff"));
}

// Each element of a c2 class yields the number of every c1 class holding it, once per occurrence.
// For p, 2 gives 0 and 2, 1 gives 0 twice, and 9 gives nothing.
TEST_F(ClassCombine, FindclListsHoldingClassesInScanOrder)
{
    add_cldata("c1", {{"a", {1, 2, 1}}, {"b", {3}}, {"c", {2}}});
    add_cldata("c2", {{"p", {2, 1, 9}}, {"q", {}}, {"r", {3, 2}}});
    EXPECT_EQ(0, run("findcl -c1 c1 -c2 c2 -cout f"));
    EXPECT_EQ(classes({{"p", {0, 2, 0, 0}}, {"q", {}}, {"r", {1, 0, 2}}}), cldata_at("f"));
    EXPECT_EQ(0, run("findcl -c1 c1 -c2 c2 -first -cout g"));
    // With -first an element gives at most one number. An element without a match leaves no
    // placeholder, so p has two entries for three elements.
    EXPECT_EQ(classes({{"p", {0, 0}}, {"q", {}}, {"r", {1, 0}}}), cldata_at("g"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("findcl -c1 c1 -c2 c2 -cout g"));
    EXPECT_EQ(ERR_NOT_FOUND, run("findcl -c1 c1 -c2 none -cout h"));
}

TEST_F(ClassCombine, FindclAgreesWithTheDirectScan)
{
    uint32_t state = 11;
    auto next = [&state](int range) {
        state = state * 1103515245u + 12345u;
        return static_cast<int32_t>((state >> 8) % static_cast<uint32_t>(range));
    };
    classes c1, c2;
    for (int i = 0; i < 20; i++) {
        ints v(static_cast<size_t>(next(15)));
        for (int32_t &x : v)
            x = next(30);
        c1.emplace_back("a" + std::to_string(i), v);
    }
    for (int i = 0; i < 10; i++) {
        ints v(static_cast<size_t>(next(15)));
        // Values reach 34 here but only 29 in c1, so some elements can have no holder.
        for (int32_t &x : v)
            x = next(35);
        c2.emplace_back("b" + std::to_string(i), v);
    }
    add_cldata("c1", c1);
    add_cldata("c2", c2);
    for (int first : {0, 1}) {
        classes expected;
        for (const auto &[name, elements] : c2) {
            ints found;
            for (int32_t b : elements) {
                bool hit = false;
                // A hit ends the search for this element only when first is set; otherwise all
                // classes and repeats are scanned.
                for (size_t i = 0; i < c1.size() && !(first && hit); i++) {
                    for (int32_t e : c1[i].second) {
                        if (e == b && !(first && hit)) {
                            found.push_back(static_cast<int32_t>(i));
                            hit = true;
                        }
                    }
                }
            }
            expected.emplace_back(name, found);
        }
        std::string out = "f" + std::to_string(first);
        EXPECT_EQ(0, find_element_classes(sys(), "c1", "c2", first, out.c_str()));
        EXPECT_EQ(expected, cldata_at(out.c_str())) << first;
    }
}

}  // namespace
}  // namespace ril
