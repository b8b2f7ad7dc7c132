// The expression language on literal expressions: lexer, parser, type rules,
// operators and functions. Field references are in expression_fields_test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/numbers/random.h"
#include "kernel/tests/expression_probe.h"

namespace ril {
namespace {

// An expression and its result as probe describes it: the type and value, "pair", or "error" with
// the code.
struct Case {
    const char *text;
    const char *expected;
};

// The expressions hold no field that gets as far as binding, so a null root is enough. EXPECT lets
// the remaining cases run after a mismatch.
void expect_cases(const std::vector<Case> &cases)
{
    for (const Case &c : cases)
        EXPECT_EQ(c.expected, probe(nullptr, c.text)) << "expression: " << c.text;
}

// Right grouping makes 8 / 4 / 2 into 8 / (4 / 2) = 4 and 2 ^ 3 ^ 2 into 2 ^ 9 = 512. Subtraction
// still comes out as from the left: 10 - 2 - 3 is 5, not 10 - (2 - 3) = 11. After a group whose
// root is an operator an infix minus is refused, and "+ -3" has to be used. Functions bind tighter
// than +, so SQRT 16 + 1 is 4 + 1, while NOT covers the whole comparison after it.
TEST(Expression, PrecedenceAndGrouping)
{
    expect_cases({
        {"1 + 2 * 3", "int 7"},
        {"1 * 2 + 3", "int 5"},
        {"8 / 4 / 2", "int 4"},  // equal precedence groups to the right
        {"2 ^ 3 ^ 2", "int 512"},
        {"10 - 2 - 3", "int 5"},
        {"1 + (2) * 3", "int 7"},
        {"(1 + 2) * 3", "int 9"},
        {"2 * (1 + 2) * 3", "int 18"},
        {"(10 - 2) - 3", "error -424"},
        {"(10 - 2) + -3", "int 5"},
        {"(10) - 3", "int 7"},  // a group whose root is an operand takes infix minus
        {"- 5 + 3", "int -2"},
        {"2 * -3", "int -6"},
        {"- - 4", "int 4"},
        {"SQRT 16 + 1", "float 5.000000"},
        {"SQRT 16 - 1", "float 3.000000"},
        {"SQRT ABS - 16", "float 4.000000"},
        {"1 < 2 AND 3 > 4 OR 5 = 5", "bool TRUE"},
        {"NOT 1 > 2", "bool TRUE"},
        {"TRUE ? 1 : 0 + 5", "int 1"},
        {"FALSE ? 1 : 0 + 5", "int 5"},
        {"\"a\" + \"abc\" SUBSTR 1 : 3", "string abc"},
    });
}

// AND, OR, NOT and the functions tried here are accepted in any mix of case, but BEGINS is refused
// in lower case, and TRUE and FALSE must be all upper or all lower case. Words have to be
// separated where the lexer would run them together. An incomplete exponent such as "1e" is an
// unknown word (-420), whereas a misplaced dot is a malformed number (-402).
TEST(Expression, KeywordsAndLiterals)
{
    expect_cases({
        {"not TRUE", "bool FALSE"},
        {"TRUE and false", "bool FALSE"},
        {"FALSE Or true", "bool TRUE"},
        {"sqrt 16", "float 4.000000"},
        {"Abs - 2", "int 2"},
        {"strlen \"abc\"", "int 3"},
        {"True", "error -420"},
        {"\"a\" begins \"a\"", "error -420"},
        {"\"a\" BEGINS \"a\"", "bool TRUE"},
        {"abc", "error -420"},
        {"1 ? 2 : 3", "error -409"},
        {"'x'>1?2:3", "error -420"},  // "1?2:3" is one word
        {"2.5", "float 2.500000"},
        {".5", "float 0.500000"},
        {"5.", "float 5.000000"},
        {".", "error -402"},
        {"1.2.3", "error -402"},
        // A number with an exponent is a float, as floats are substituted;
        // its sign stays in the word ("1e-2" is no subtraction).
        {"1e3", "float 1000.000000"},
        {"1.5e-2 * 2", "float 0.030000"},
        {"2 - 1E+1", "float -8.000000"},
        {"3000000000e0", "float 3000000000.000000"},
        {"1e", "error -420"},
        {"e3", "error -420"},
        {"1e-", "error -420"},
        {"1.2.3e4", "error -402"},
        {"99999999999", "error -411"},  // beyond int32: refused, not clamped
        {"0007", "int 7"},
    });
}

// The codes tell the causes apart: -421 and -422 are an open double or single quote, -423
// unbalanced parentheses, -405 a missing operand of a binary operator or NOT, and -424 a function
// or minus without one. A group ends at its matching parenthesis whatever quotes it holds, so
// ("a)") leaves "a as its content, an unclosed string. A lone pair does evaluate here; it is
// eval_expression_vector that refuses it as a result.
TEST(Expression, MalformedTextIsRejected)
{
    expect_cases({
        {"", "error -402"},
        {"  \t ", "error -402"},
        {"()", "error -402"},
        {"1 + ()", "error -402"},
        {"1 ! 2", "error -402"},
        {"!", "error -402"},
        {"1 2", "error -402"},
        {"(1) 2", "error -402"},
        {"1 (2)", "error -423"},
        {"(1 + 2", "error -423"},
        {"1 + 2)", "error -423"},
        {"\"abc", "error -421"},
        {"'abc", "error -422"},
        {"(\"a)\")", "error -421"},  // quotes are not special inside a group
        {"5 SQRT 4", "error -424"},
        {"1 +", "error -405"},
        {"* 2", "error -405"},
        {"NOT", "error -405"},
        {"SQRT", "error -424"},
        {"-", "error -424"},
        {"1 : 2", "pair"},
    });
}

// An int next to a float is widened, and that is the one mix of types accepted: 1 + 2.5 is 3.5,
// but % and the SUBSTR positions take ints alone. Both sides of a choice must have the same type,
// whichever is picked. Booleans can be compared with each other, not with numbers.
TEST(Expression, TypeRules)
{
    expect_cases({
        {"1 + \"a\"", "error -409"},
        {"TRUE + 1", "error -409"},
        {"1 = TRUE", "error -409"},
        {"\"a\" < 1", "error -409"},
        {"1 AND TRUE", "error -409"},
        {"NOT 1", "error -409"},
        {"7 % 2.0", "error -409"},
        {"TRUE ? 1 : \"a\"", "error -409"},
        {"TRUE ? 1", "error -409"},
        {"\"abc\" SUBSTR 1.0 : 2", "error -409"},
        {"\"abc\" REPLACE 1 : 2", "error -409"},
        {"\"abc\" INDEX 1", "error -409"},
        {"LEN 5", "error -409"},
        {"BASENAME 5", "error -409"},
        {"SQRT \"4\"", "error -409"},
        {"- \"a\"", "error -409"},
        {"FLOAT (1 : 2)", "error -409"},
        {"1 + 2.5", "float 3.500000"},
        {"2 ^ 0.5", "float 1.414214"},
        {"TRUE = FALSE", "bool FALSE"},
    });
}

// Int division drops the fraction, and a remainder takes the sign of its left side: -7 % 3 is -1
// and 7 % -3 is 1. Division by zero is an error for floats too, not an infinity. A negative int
// exponent gives the truncated reciprocal, so 2 ^ -1 is 0, while 1 and -1 keep their magnitude.
TEST(Expression, Arithmetic)
{
    expect_cases({
        {"7 / 2", "int 3"},
        {"0 - 7 / 2", "int -3"},
        {"7.0 / 2", "float 3.500000"},
        {"-7 % 3", "int -1"},
        {"7 % -3", "int 1"},
        {"5 % 0", "error -403"},
        {"5 / 0", "error -403"},
        {"5 / 0.0", "error -403"},
        {"2 ^ 10", "int 1024"},
        {"2 ^ 0", "int 1"},
        {"0 ^ 0", "int 1"},
        {"2 ^ -1", "int 0"},
        {"1 ^ -3", "int 1"},
        {"(0 - 1) ^ -3", "int -1"},
        {"(0 - 1) ^ 2147483647", "int -1"},
        {"2.0 ^ -1", "float 0.500000"},
        {"- 2.5", "float -2.500000"},
        {"ABS - 2.5", "float 2.500000"},
        {"1.5 * 2", "float 3.000000"},
    });
}

// Int with int is exact in 64 bits; beyond int32 the record fails with -411.
TEST(Expression, ExactIntegersAndOverflow)
{
    // 16777217 is 2^24 + 1, the first whole number a 32-bit float cannot hold, so these cases fail
    // if int arithmetic or comparison passes through float. 46341 squared is 2147488281, just
    // above the int32 maximum of 2147483647. The minimum has no positive counterpart, so dividing
    // it by -1, negating it or taking ABS fails, yet its remainder by -1 is 0.
    expect_cases({
        {"16777217 + 0", "int 16777217"},
        {"16777217 = 16777216", "bool FALSE"},
        {"16777217 > 16777216", "bool TRUE"},
        {"16777217.0 = 16777216", "bool TRUE"},  // a float operand compares as 32-bit floats
        {"16777217 = 16777216.0", "bool TRUE"},
        {"4097 * 4097", "int 16785409"},
        {"3 ^ 19", "int 1162261467"},
        {"2 ^ 30", "int 1073741824"},
        {"2147483647 + 0", "int 2147483647"},
        {"2147483647 + 1", "error -411"},
        {"46341 * 46341", "error -411"},
        {"2 ^ 31", "error -411"},
        {"3 ^ 20", "error -411"},
        {"- 2147483647 - 1", "int -2147483648"},
        {"(- 2147483647 - 1) / -1", "error -411"},
        {"(- 2147483647 - 1) % -1", "int 0"},
        {"ABS (- 2147483647 - 1)", "error -411"},
        {"- (- 2147483647 - 1)", "error -411"},
        {"0 ^ -1", "error -411"},
    });
}

// A whole-number constant or text beyond int32 is refused, never taken as
// the nearest int: 3000000000 would compare equal to 2147483647.
TEST(Expression, WholeNumbersBeyondAnIntAreRefused)
{
    // The limit applies to the value, not the digit count, so leading zeros do no harm. A constant
    // is checked before its surroundings: "- 2147483648" fails because the digits are read without
    // the minus, and adding 0.5 does not rescue 3000000000. In text given to INT the sign is part
    // of the number, so the minimum is accepted there.
    expect_cases({
        {"2147483647", "int 2147483647"},
        {"00000000002147483647", "int 2147483647"},
        {"2147483648", "error -411"},
        {"3000000000 + 0.5", "error -411"},
        {"3000000000 > 2147483647", "error -411"},
        {"99999999999999999999", "error -411"},
        {"- 2147483648", "error -411"},
        {"3000000000.0 > 2147483647", "bool TRUE"},
        {"INT \"3000000000\"", "error -411"},
        {"INT \"-2147483649\"", "error -411"},
        {"INT \"-2147483648\"", "int -2147483648"},
    });
}

// The first byte of the accented letter is 0xc3, 195 unsigned and above "z" at 122; as a signed
// char it would be -61 and sort below. A square root of -1 taken with ^ is NaN, which is unequal
// even to itself.
TEST(Expression, Comparisons)
{
    expect_cases({
        {"1 < 2", "bool TRUE"},
        {"2 <= 2", "bool TRUE"},
        {"2 >= 3", "bool FALSE"},
        {"1 != 1", "bool FALSE"},
        {"1 = 1.0", "bool TRUE"},
        {"\"abc\" < \"abd\"", "bool TRUE"},
        {"\"abc\" = \"abc\"", "bool TRUE"},
        {"\"\xc3\xa9\" > \"z\"", "bool TRUE"},  // bytes compare unsigned
        {"TRUE != FALSE", "bool TRUE"},
        {"((0.0 - 1.0) ^ 0.5) = ((0.0 - 1.0) ^ 0.5)", "bool FALSE"},  // NaN
        {"((0.0 - 1.0) ^ 0.5) != 1.0", "bool TRUE"},
    });
}

// Nothing is skipped: an error in the side not chosen, or in an operand that could not change the
// answer, fails the whole expression. A condition therefore cannot guard a division by zero in the
// same expression.
TEST(Expression, ChoiceEvaluatesBothSides)
{
    expect_cases({
        {"TRUE ? 2 : 3", "int 2"},
        {"FALSE ? 2 : 3", "int 3"},
        {"1 > 2 ? \"a\" : \"b\"", "string b"},
        {"TRUE ? 1.5 : 2.5", "float 1.500000"},
        {"TRUE ? (FALSE) : (TRUE)", "bool FALSE"},
        {"TRUE ? (\"x\" + \"y\") : \"z\"", "string xy"},
        {"TRUE ? 1 : 1 / 0", "error -403"},
        {"FALSE AND 1 / 0 = 1", "error -403"},
        {"TRUE OR 1 / 0 = 1", "error -403"},
    });
}

// Positions count from 0, and SUBSTR cuts a length that runs past the end. REPLACE goes left to
// right and does not search its own output: "aaa" with "aa" to "xaa" gives "xaa" plus the last
// "a". RINDEX may find an overlapping match, at 1 in "aaa". Empty search strings follow no common
// rule: INDEX and RINDEX give -1, BEGINS is true just for an empty left side, and CONTAINS just
// for a non-empty one.
TEST(Expression, StringOperators)
{
    expect_cases({
        {"\"ab\" + \"cd\"", "string abcd"},
        {"\"abc\" SUBSTR 1 : 5", "string bc"},
        {"\"abc\" SUBSTR 3 : 1", "string "},
        {"\"abc\" SUBSTR 0 : 0", "string "},
        {"\"abc\" SUBSTR 9 : 2", "string "},
        {"\"abc\" SUBSTR -1 : 2", "error -411"},
        {"\"abc\" SUBSTR 1 : -2", "error -411"},
        {"\"a.b.c\" REPLACE \".\" : \"/\"", "string a/b/c"},
        {"\"aaaa\" REPLACE \"aa\" : \"b\"", "string bb"},
        {"\"aaa\" REPLACE \"aa\" : \"xaa\"", "string xaaa"},
        {"\"abc\" REPLACE \"\" : \"x\"", "string abc"},
        {"\"abc\" REPLACE \"b\" : \"\"", "string ac"},
        {"\"abab\" RINDEX \"ab\"", "int 2"},
        {"\"aaa\" RINDEX \"aa\"", "int 1"},
        {"\"abcb\" INDEX \"b\"", "int 1"},
        {"\"abc\" INDEX \"z\"", "int -1"},
        {"\"abc\" INDEX \"\"", "int -1"},
        {"\"\" INDEX \"\"", "int -1"},
        {"\"abc\" RINDEX \"\"", "int -1"},
        {"\"\" BEGINS \"\"", "bool TRUE"},
        {"\"a\" BEGINS \"\"", "bool FALSE"},
        {"\"a\" CONTAINS \"\"", "bool TRUE"},
        {"\"\" CONTAINS \"\"", "bool FALSE"},
        {"\"abc\" BEGINS \"ab\"", "bool TRUE"},
        {"\"abc\" BEGINS \"abcd\"", "bool FALSE"},
        {"\"abc\" CONTAINS \"bc\"", "bool TRUE"},
        {"\"abc\" CONTAINS \"cb\"", "bool FALSE"},
        {"STRLEN \"\"", "int 0"},
    });
}

// INT truncates towards zero, so -2.9 becomes -2. From text it skips leading spaces, reads the
// number at the front and ignores the rest, with 0 when there is none. A value no int32 can hold,
// NaN and infinity included, is an error instead.
TEST(Expression, Conversions)
{
    expect_cases({
        {"STRING 2.5", "string 2.500000"},
        {"STRING 42", "string 42"},
        {"STRING (- 2147483647 - 1)", "string -2147483648"},
        {"STRING TRUE", "string TRUE"},
        {"STRING \"x\"", "string x"},
        {"FLOAT 3", "float 3.000000"},
        {"FLOAT TRUE", "float 1.000000"},
        {"FLOAT \"2.5e1\"", "float 25.000000"},
        {"FLOAT \"abc\"", "float 0.000000"},
        {"INT 2.9", "int 2"},
        {"INT - 2.9", "int -2"},
        {"INT TRUE", "int 1"},
        {"INT \"12abc\"", "int 12"},
        {"INT \"  -7x\"", "int -7"},
        {"INT \"99999999999\"", "error -411"},
        {"INT \"x\"", "int 0"},
        {"INT 3000000000.0", "error -411"},
        {"INT ((0.0 - 1.0) ^ 0.5)", "error -411"},
        {"INT EXP 1000", "error -411"},
    });
}

// Arguments outside a function's domain give -411, but a float result that overflows is kept: EXP
// 100 is about 2.7e43, beyond the 3.4e38 a 32-bit float reaches, hence inf.
TEST(Expression, NumericFunctions)
{
    expect_cases({
        {"SQRT 2", "float 1.414214"},
        {"SQRT (0 - 1)", "error -411"},
        {"SQRT 0", "float 0.000000"},
        {"LN 0", "error -411"},
        {"LN - 1", "error -411"},
        {"LN 1", "float 0.000000"},
        {"LOG 100", "float 2.000000"},
        {"LOG 0.0", "error -411"},
        {"EXP 0", "float 1.000000"},
        {"EXP 100", "float inf"},  // float results stay as computed
        {"SIN 0", "float 0.000000"},
        {"COS 0", "float 1.000000"},
        {"TAN 0", "float 0.000000"},
        {"ARCTAN 1", "float 0.785398"},
        {"ARCSIN 1", "float 1.570796"},
        {"ARCSIN 1.5", "error -411"},
        {"ARCCOS - 1.01", "error -411"},
        {"ARCCOS 1", "float 0.000000"},
        {"ABS - 7", "int 7"},
        {"RAND 0", "error -411"},
        {"RAND - 1", "error -411"},
        {"IRAND 0.5", "error -411"},
        {"IRAND 3000000000.0", "error -411"},
        {"IRAND ((0.0 - 1.0) ^ 0.5)", "error -411"},
    });
}

// Both slashes separate directories. The name ends and the extension starts at the first dot, so
// file.tar.gz splits into file and tar.gz. BASENAME does not count a leading dot, EXTENSION does:
// .bashrc is its own base name and still has the extension bashrc. DIRNAME gives "." when there is
// no separator, and an empty string for a file directly under the root.
TEST(Expression, PathFunctions)
{
    expect_cases({
        {R"(BASENAME "/a/b/file.tar.gz")", "string file"},
        {R"(BASENAME "C:\dir\x.txt")", "string x"},
        {R"(BASENAME "a\b/c.d")", "string c"},
        {R"(BASENAME ".bashrc")", "string .bashrc"},
        {R"(BASENAME "/d/.config.old")", "string .config"},
        {R"(BASENAME "noext")", "string noext"},
        {R"(BASENAME "dir/")", "string "},
        {R"(DIRNAME "/a/b/file.txt")", "string /a/b"},
        {R"(DIRNAME "file")", "string ."},
        {R"(DIRNAME "C:\x\y.txt")", R"(string C:\x)"},
        {R"(DIRNAME "/file")", "string "},
        {R"(EXTENSION "a/b.tar.gz")", "string tar.gz"},
        {R"(EXTENSION "a.b/c")", "string "},
        {R"(EXTENSION ".bashrc")", "string bashrc"},
        {R"(SAFENAME "C:\a/b:c")", "string C__a_b_c"},
    });
}

TEST(Expression, RandomFunctionsDrawFromTheEngineGenerator)
{
    reset_random_state();
    // A fixed state makes the draws predictable. The three probes below share one sequence, so
    // their order matters: swapping them changes the expected values.
    random_state = 0;
    EXPECT_EQ("int 7", probe(nullptr, "IRAND 10"));  // 25887 % 10
    EXPECT_EQ("float 0.999573", probe(nullptr, "RAND 1"));  // 32754 / 32768
    EXPECT_EQ("int 0", probe(nullptr, "IRAND 1"));
    // Later tests in the same process must not inherit the state set here.
    reset_random_state();
}

// Nesting as deep as the limits allow is parsed, bound, evaluated and freed
// without exhausting the stack; one more level is a parse error.
TEST(Expression, DeepestNestingStaysOnTheStack)
{
    // The parentheses and the digit make 2 * 2047 + 1 = 4095 characters; one more pair exceeds the
    // token limit.
    const int levels = (expr_max_token - 1) / 2;  // one group of 4095 characters
    std::string groups = std::string(levels, '(') + "1" + std::string(levels, ')');
    EXPECT_EQ("int 1", probe(nullptr, groups.c_str()));
    std::string too_long = "(" + groups + ")";
    EXPECT_EQ("error -402", probe(nullptr, too_long.c_str()));

    std::string negations;
    // The operand takes up one level, which leaves expr_max_depth - 1 for the signs. The expected
    // -1 needs an odd number of them, so it relies on expr_max_depth being even.
    for (int i = 0; i < expr_max_depth - 1; i++)
        negations += "-";
    EXPECT_EQ("int -1", probe(nullptr, (negations + "1").c_str()));
    EXPECT_EQ("error -402", probe(nullptr, (negations + "-1").c_str()));

    std::string powers = "1";
    // ^ groups to the right, so this chain is as deep as it is long.
    for (int i = 0; i < expr_max_depth - 1; i++)
        powers += "^1";
    EXPECT_EQ("int 1", probe(nullptr, powers.c_str()));

    std::string nested = "1";
    // Groups and negations nested together: 1000 signs cancel out to 1, and at 3001 characters the
    // text stays within the token limit.
    for (int i = 0; i < 1000; i++)
        nested = "-(" + nested + ")";
    EXPECT_EQ("int 1", probe(nullptr, nested.c_str()));
}

}  // namespace
}  // namespace ril
