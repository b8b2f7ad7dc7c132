#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "kernel/interpreter/error_table.h"

namespace ril {
namespace {

struct text_case {
    int code;
    const char *text;
};

TEST(ErrorTable, EveryCodeHasItsText)
{
    const text_case cases[] = {
        {-1, "General error for different purposes (not documented)"},
        {-2, "Memory allocation failed"},
        {-3, "Invalid parameter(s) for command"},
        {-5, "Command line too long"},
        {-100, "Tried to create a name entry that already exists in the name space"},
        {-101, "Memory allocation error"},
        {-102, "Memory allocation for entry name failed"},
        {-104, "An entry with specified name, type or usage cannot be found"},
        {-105, "A frame with specified name or usage cannot be found"},
        {-106, "An entry cannot be found"},
        {-107, "Pointer list allocation error"},
        {-109, "Internal frame linking error (parent is not a frame)"},
        {-110, "Tried to remove a link from an empty frame"},
        {-111, "Internal frame linking error (parent pointer missing)"},
        {-112, "Internal frame linking error (an item is not referred to by frame)"},
        {-113, "Memory allocation error (unable to allocate reference list)"},
        {-114, "Item already exists in the frame"},
        {-115, "Referred entry is not a frame"},
        {-116, "The name space is empty (fatal internal error)"},
        {-117, "Referred item is not a structure"},
        {-118, "Referred entry has different type or usage"},
        {-119, "Referred entry is not a basic type"},
        {-120, "Unknown type"},
        {-121, "Unable to delete structure (no delete function specified)"},
        {-122, "Structure not found"},
        {-123, "Item is not referred to by any frame"},
        {-124, "Item is referred to by one or more frames"},
        {-125, "Deletion of item is not allowed"},
        {-130, "No root directory available (fatal error)"},
        {-131, "Invalid entry name (NULL or terminated with a /)"},
        {-132, "Specified directory does not exist"},
        {-133, "Linking error within name space (fatal internal error)"},
        {-134, "Tried to remove a directory that is not empty"},
        {-135, "Path name is too long"},
        {-140, "Process does not exist"},
        {-200, "Error in reading file"},
        {-201, "Incorrect data frame for saving"},
        {-202, "Corrupted data file"},
        {-203, "Data length does not match"},
        {-204, "Referred entry is not a cldata"},
        {-205, "Referred entry is not a class"},
        {-206, "Class has incorrect type"},
        {-207, "Referred entry is not a frame"},
        {-208, "Class index overflow (index exceeds data field length)"},
        {-209, "Data types do not match"},
        {-210, "Data frame does not contain any fields"},
        {-211, "Invalid field name"},
        {-212, "Invalid field value"},
        {-230, "Class is empty"},
        {-250, "The length of specified key data does not match data frame"},
        {-260, "Too many classes for specified operation (max 32)"},
        {-300, "Unexpected end of file"},
        {-301, "Unexpected end of line"},
        {-302, "Invalid number of data fields"},
        {-303, "Invalid number of data records"},
        {-304, "Incorrect data format (not available in RIL)"},
        {-305, "Duplicate field name in data file"},
        {-306, "File open failed"},
        {-307, "Incorrect save type (not available in RIL)"},
        {-308, "Cannot save a field (incorrect data type)"},
        {-309, "Incorrect file contents (loading an old file)"},
        {-310, "Data name not specified"},
        {-311, "Cannot write somfile"},
        {-312, "Cannot read somfile"},
        {-313, "Incorrect data file"},
        {-314, "Incorrect cldata file"},
        {-315, "Incorrect TS-SOM file"},
        {-316, "File type is cldata"},
        {-317, "File type is data"},
        {-318, "File type is old data"},
        {-319, "Unknown file type"},
        {-320, "No such command or script file"},
        {-321, "File type is fuzzy data"},
        {-322, "Incorrect fuzzy data file"},
        {-323, "Incorrect tab data file"},
        {-324, "Field item is null"},
        {-325, "Don't know how to save type"},
        {-326, "Cannot convert item into specified type"},
        {-402, "Parsing error"},
        {-403, "Division by zero"},
        {-405, "Invalid number of operands for operator"},
        {-406, "Field name in expression not available"},
        {-407, "A field in expression was not found"},
        {-408, "Fields referred to by an expression have different lengths"},
        {-409, "Operand type mismatch for operator"},
        {-410, "Unknown data type in expression"},
        {-411, "Illegal value used as a parameter"},
        {-420, "Strings in expressions must be double quoted"},
        {-421, "Missing string delimiter in expression"},
        {-422, "Missing variable delimiter in expression"},
        {-423, "Parentheses do not match in expression"},
        {-424, "Operand not available for operator"},
        {-440, "Expression does not produce boolean values"},
        {-450, "Type does not match"},
        {-451, "Key count does not match"},
        {-480, "No classes exist"},
        {-500, "Number of subgraphs in window does not match (cl)data"},
        {-502, "Incorrect graph type"},
        {-503, "No trajectory index available"},
        {-504, "Out of range error"},
        {-505, "Invalid frame type"},
        {-515, "No such graphic in frame"},
        {-530, "No object in specified point"},
        {-531, "No objects in specified region"},
        {-540, "Incorrect feature (not defined)"},
        {-730, "No range for fuzzy sets has been defined"},
        {-731, "A fuzzy set with given name already exists"},
        {-732, "No fuzzy set has been defined"},
        {-733, "No fuzzy set with given name was found"},
        {-734, "No such point in membership functions"},
        {-735, "Range for fuzzy sets is not defined correctly"},
        {-736, "Cannot lock fuzzy sets of different types"},
        {-737, "Different types (or Gaussian type) cannot be locked"},
        {-738, "Cannot lock Gaussian sets to each other"},
        {-740, "Field to be fuzzified is not numeric"},
        {-800, "General math error"},
        {-850, "Missing parameter error"},
        {-901, "Neuron creation failed"},
        {-902, "Neuron neighborhood creation failed"},
        {-903, "Weight matrix creation failed"},
        {-904, "Search set creation failed"},
        {-905, "Neuron list creation failed"},
        {-906, "SOM data creation failed"},
        {-907, "SOM training failed"},
        {-908, "Neuron son initialization failed"},
        {-909, "Tried to access training data that does not exist"},
        {-910, "SOM parser error"},
        {-911, "SOM lookup table creation failed"},
        {-912, "Entry exists"},
        {-913, "Invalid data type in SOM training data"},
        {-941, "Thread creation failed in SOM training"},
        {-942, "Thread join failed in SOM training"},
        {-943, "Thread parameter structure allocation failed in SOM training"},
        {-944, "Semaphore creation failed"},
        {-945, "Semaphore wait failed"},
        {-946, "Semaphore post failed"},
        {-950, "Unknown command"},
        {-999, "Not implemented yet"},
        {-1200, "Index overflow"},
        {-1201, "Thread count must be 1, 2, 4, 8, 16, 32, 64, 128 or 256"},
        {-1301, "Singular Value Decomposition does not convergence"},
        {-1302, "Matrix dimensions do not match"},
        {-1303, "LU factorization failed due to determinant being zero"},
        {-1401, "Information for certain communication ID is not available"},
        {-1402, "Socket creation failed"},
        {-1403, "Data send to socket failed"},
        {-1404, "Data receive from socket failed"},
        {-1405, "Communication thread exit failed"},
        {-1406, "Communication thread creation failed"},
        {-1407, "Communication attempted when it has not been initiated"},
        {-1408, "Attempted to send a data frame, which does not exist"},
        {-1409, "Attempted to receive a data frame, which already exist"},
        {-1410, "Communication init failed, because data frame does not exist"},
        {-2002, "Macro definition does not contain a name"},
        {-2003, "An EndBegin or EndMacro is missing"},
        {-2004, "Too many EndBegin or EndMacro keywords"},
        {-2005, "A closing EndBegin not available"},
        {-9999, "Command file execution halted"},
    };
    ASSERT_EQ(158u, sizeof(cases) / sizeof(cases[0]));
    for (const text_case &c : cases) {
        const char *text = nullptr;
        EXPECT_EQ(0, error_text(c.code, &text)) << c.code;
        EXPECT_STREQ(c.text, text) << c.code;
    }
    // In table order, with no code twice, ended by code 0.
    std::set<int> seen;
    for (int i = 0; i < error_table_size; i++) {
        EXPECT_EQ(cases[i].code, error_table[i].code) << i;
        EXPECT_TRUE(seen.insert(error_table[i].code).second) << error_table[i].code;
    }
    EXPECT_EQ(0, error_table[error_table_size].code);
}

TEST(ErrorTable, UnknownCodes)
{
    for (int code : {-4, 0, 1, -1000, -99999, -2001}) {
        const char *text = nullptr;
        EXPECT_EQ(-1, error_text(code, &text)) << code;
        EXPECT_STREQ("<undocumented error code>", text);
    }
}

TEST(StringHelpers, BoundedCopy)
{
    char out[6];
    memset(out, 'z', sizeof out);
    EXPECT_EQ(out, bounded_copy(out, "abcdefgh", 5));
    EXPECT_STREQ("abcde", out);
    EXPECT_EQ(out, bounded_copy(out, "ab", 5));
    EXPECT_STREQ("ab", out);
    EXPECT_EQ('\0', out[5]);
    EXPECT_EQ(nullptr, bounded_copy(nullptr, "ab", 5));
    EXPECT_EQ(nullptr, bounded_copy(out, nullptr, 5));
}

TEST(StringHelpers, NextWord)
{
    const char *text = "  \tword1 w2\n";
    const char *end = nullptr;
    int length = -1;
    const char *word = next_word(text, &end, &length);
    EXPECT_EQ(text + 3, word);
    EXPECT_EQ(5, length);
    EXPECT_EQ(text + 8, end);
    word = next_word(end, &end, &length);
    EXPECT_EQ(std::string("w2"), std::string(word, length));
    EXPECT_EQ(nullptr, next_word(end, &end, &length));
    EXPECT_EQ(nullptr, end);
    EXPECT_EQ(0, length);
    EXPECT_EQ(nullptr, next_word(nullptr, &end, &length));
}

}  // namespace
}  // namespace ril
