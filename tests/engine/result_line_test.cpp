// Telling a result line by its shape: a name, " = " and a number as the engine prints it;
// a typed formula, a report or a caret line is none, however close it comes.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/result_line.h"

namespace {

struct ShapeCase {
    const char* line;
    const char* name; // null: no result line
    const char* value;
};

const ShapeCase kShapeCases[] = {
    {"x = 2", "x", "2"},
    {"ans = -1.5e-07", "ans", "-1.5e-07"},
    {"big_2 = 1e+300", "big_2", "1e+300"},
    {"y = -inf", "y", "-inf"},
    {"z = nan", "z", "nan"},
    {"x = 2*y", nullptr, nullptr},
    {"x = 2 ", nullptr, nullptr},
    {"x=2", nullptr, nullptr},
    {" = 2", nullptr, nullptr},
    {"a b = 2", nullptr, nullptr},
    {"x = ", nullptr, nullptr},
    {"Error: divide by 0", nullptr, nullptr},
    {"  ^ Error: expression syntax.", nullptr, nullptr},
    {"", nullptr, nullptr},
};

TEST(ResultLine, SplitsOnlyLinesShapedAsResults)
{
    for (const ShapeCase& c : kShapeCases) {
        std::optional<ResultLine> result = SplitResultLine(c.line);
        ASSERT_EQ(result.has_value(), c.name != nullptr) << '"' << c.line << '"';
        if (result) {
            EXPECT_EQ(std::string(result->name), c.name) << c.line;
            EXPECT_EQ(std::string(result->value), c.value) << c.line;
        }
    }
}

} // namespace
