// The fixture of the engine's tests: recording panes around the engine, default options
// restored around every test, and the texts that the Command pane receives for results
// and reports, so that tables of cases read as the lines a user would see.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/front_end.h"
#include "engine/variables.h"
#include "tests/support/recording_panes.h"

struct LineCase {
    std::string line;
    std::string expected; // what the Command pane receives: results, then reports
};

using VariableList = std::vector<std::pair<const char*, double>>;

inline std::string CaretError(int column, const char* text)
{
    return std::string(column, ' ') + "^ Error: " + text + ".\r\n";
}

inline std::string CaretWarning(int column, const char* text)
{
    return std::string(column, ' ') + "^ Warning: " + text + ".\r\n";
}

inline std::string Plain(const std::string& text) { return text + "\r\n"; }

inline std::string Shown(const std::string& name, const std::string& value)
{
    return name + " = " + value + "\r\n";
}

inline std::string Ans(const std::string& value) { return Shown("ans", value); }

inline std::string Domain(const char* name) { return Plain(std::string("Error: argument domain: ") + name); }
inline std::string Singularity(const char* name) { return Plain(std::string("Error: argument singularity: ") + name); }
inline std::string RangeOverflow(const char* name) { return Plain(std::string("Error: math range overflow: ") + name); }
inline std::string TotalLoss(const char* name) { return Plain(std::string("Error: total loss of significance: ") + name); }

inline const char* const kNumericFormat = "numeric format";
inline const char* const kExpressionSyntax = "expression syntax";
inline const char* const kUndefinedVariable = "undefined variable";
inline const char* const kVariableName = "variable name";
inline const char* const kConstantOverflow = "constant overflow";
inline const std::string kStackOverflow = Plain("internal -- stack overflow");
inline const std::string kDivideByZero = Plain("Error: divide by 0");
inline const std::string kLargestDouble = "1.79769313486232e+308";

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Settings = SettingsRecord{};
        CreateRecordingPanes();
    }

    void TearDown() override
    {
        DestroyRecordingPanes();
        Settings = SettingsRecord{};
    }

    // Fresh panes and a table holding only `variables`, as if the user had just set them.
    static void StartOver(const VariableList& variables = {})
    {
        DestroyRecordingPanes();
        CreateRecordingPanes();
        for (const auto& [name, value] : variables)
            SetVariable(name, value);
    }

    // Each line runs on its own fresh table, so no case depends on another.
    static void ExpectLines(const std::vector<LineCase>& cases, const VariableList& variables = {})
    {
        for (const LineCase& c : cases) {
            SCOPED_TRACE("line \"" + c.line + "\"");
            StartOver(variables);
            EXPECT_EQ(RunLine(c.line), c.expected);
        }
    }
};
