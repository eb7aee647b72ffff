// The variable table: positions in creation order, the capacity of MaxVar + 1, the case
// rules (updates compare with case, lookups follow Case), and how the Variables pane
// mirrors the table line by line.
#include <string>

#include "tests/engine/engine_fixture.h"

namespace {

using Variables = EngineTest;

// The result is a temporary, so a caller passes its c_str() within the same full expression, as
// the loops below do.
std::string NameOf(int i) { return "v" + std::to_string(i); }

TEST_F(Variables, EachVariableKeepsThePositionItWasCreatedAt)
{
    const char* names[] = {"a", "b", "c", "d", "e"};
    for (const char* name : names)
        EXPECT_EQ(SetVariable(name, 1), VariableAppended) << name;
    // Going from the last name to the first would expose a table that moves an updated entry. The
    // result is the position, so "d" gives 3 in both rounds, and the second round leaves 31 in it.
    for (int round = 0; round < 2; ++round)
        for (int i = 4; i >= 0; --i)
            EXPECT_EQ(SetVariable(names[i], i * 10 + round), i) << names[i];
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(GetVariable(names[i]), i * 10 + 1) << names[i];
}

TEST_F(Variables, ClearingEmptiesTheTableAndPositionsStartAgain)
{
    ClearVariables();
    EXPECT_EQ(SetVariable("a", 1), VariableAppended);
    EXPECT_EQ(SetVariable("a", 2), 0);
    EXPECT_EQ(SetVariable("b", 3), VariableAppended);
    ClearVariables();
    EXPECT_EQ(SetVariable("b", 4), VariableAppended);
    // "b" stood at position 1 before the second clear, so 0 here shows the numbering restarting.
    // An append does not return its position, hence the update to see it.
    EXPECT_EQ(SetVariable("b", 5), 0);
    EXPECT_EQ(RunLine("a"), CaretError(0, kUndefinedVariable));
}

struct CapacityCase {
    WORD maxVar;
    int accepted;
};

TEST_F(Variables, TheTableTakesOneMoreVariableThanMaxVar)
{
    for (const CapacityCase c : {CapacityCase{100, 101}, CapacityCase{1, 2}, CapacityCase{5, 6}}) {
        SCOPED_TRACE("MaxVar " + std::to_string(c.maxVar));
        StartOver();
        Settings.MaxVar = c.maxVar;
        for (int i = 0; i < c.accepted; ++i)
            EXPECT_EQ(SetVariable(NameOf(i).c_str(), i), VariableAppended) << NameOf(i);
        EXPECT_EQ(SetVariable("late", 1), VariableRefused);
        // A full table still takes updates: with MaxVar 5 the names v0 to v5 fill it, and setting
        // v5 again returns 5.
        EXPECT_EQ(SetVariable(NameOf(c.accepted - 1).c_str(), 7), c.accepted - 1);
        EXPECT_EQ(SetVariable("v0", 8), 0);
        EXPECT_EQ(GetVariable("v0"), 8);
        EXPECT_EQ(RunLine("late"), CaretError(0, kUndefinedVariable));
    }
}

TEST_F(Variables, LoweringMaxVarRefusesNewNamesAndRemovesNothing)
{
    for (int i = 0; i < 5; ++i)
        SetVariable(NameOf(i).c_str(), i);
    // Five variables are held while the new limit has room for three. The limit stops appends and
    // not updates, so v4 at position 4 can still be changed.
    Settings.MaxVar = 2;
    EXPECT_EQ(SetVariable("late", 1), VariableRefused);
    EXPECT_EQ(SetVariable("v4", 40), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(GetVariable(NameOf(i).c_str()), i);
    EXPECT_EQ(GetVariable("v4"), 40);
    // MaxVar 5 allows six variables and five are held, so one place is free again.
    Settings.MaxVar = 5;
    EXPECT_EQ(SetVariable("late", 1), VariableAppended);
}

TEST_F(Variables, ARefusedVariableShowsItsResultAndTheBoxButNoVariablesLine)
{
    // The bound is inclusive: v0 to v100 are 101 names and fill the table, so w is the first to
    // find no room.
    for (int i = 0; i <= 100; ++i)
        RunLine(NameOf(i) + " = " + std::to_string(i));
    const std::string before = RecordedVariablesText;
    EXPECT_TRUE(RecordedBoxes.empty());

    EXPECT_EQ(RunLine("w = 1"), Shown("w", "1"));
    // A bare expression is stored as ans, a new name here, so it is refused as well and gives the
    // second box.
    EXPECT_EQ(RunLine("1+1"), Ans("2"));
    ASSERT_EQ(RecordedBoxes.size(), 2u);
    for (const RecordedBox& box : RecordedBoxes) {
        EXPECT_EQ(box.caption, "Warning");
        EXPECT_EQ(box.text, "Out of memory.\nVariable not recorded.");
    }
    EXPECT_EQ(RecordedVariablesText, before);
    EXPECT_EQ(RunLine("w"), CaretError(0, kUndefinedVariable));

    EXPECT_EQ(RunLine("v100 = 5"), Shown("v100", "5"));
    EXPECT_EQ(RecordedBoxes.size(), 2u);
    EXPECT_EQ(RecordedVariablesText.substr(RecordedVariablesText.size() - 10), "v100 = 5\r\n");
}

TEST_F(Variables, TheVariablesPaneAppendsNewVariablesAndReplacesTheLineOfAnUpdatedOne)
{
    EXPECT_EQ(RunLine("a = 1; b = 2; c = 3"), Shown("a", "1") + Shown("b", "2") + Shown("c", "3"));
    EXPECT_EQ(RecordedVariablesText, "a = 1\r\nb = 2\r\nc = 3\r\n");
    EXPECT_EQ(RunLine("b = 123.5"), Shown("b", "123.5"));
    EXPECT_EQ(RecordedVariablesText, "a = 1\r\nb = 123.5\r\nc = 3\r\n");
    RunLine("7");
    EXPECT_EQ(RecordedVariablesText, "a = 1\r\nb = 123.5\r\nc = 3\r\nans = 7\r\n");
    RunLine("a + c");
    EXPECT_EQ(RecordedVariablesText, "a = 1\r\nb = 123.5\r\nc = 3\r\nans = 4\r\n");
    RunLine("c = 0.5");
    EXPECT_EQ(RecordedVariablesText, "a = 1\r\nb = 123.5\r\nc = 0.5\r\nans = 4\r\n");
}

struct CaseRuleCase {
    WORD caseSetting;
    const char* lines;
    std::string variablesText;
    const char* lookup;
    std::string lookupShows;
};

TEST_F(Variables, UpdatesCompareWithCaseWhileLookupsFollowTheCaseSetting)
{
    // With Case 0 a lookup takes the first match in creation order, so x finds X and shows 1; with
    // Case 1 it shows 2. The table holds both names either way. In "2 ABC" the space multiplies, 2
    // * 4 = 8, and the error caret stands at offset 2, where the name begins.
    const CaseRuleCase cases[] = {
        {0, "X = 1; x = 2", "X = 1\r\nx = 2\r\n", "x", Ans("1")},
        {1, "X = 1; x = 2", "X = 1\r\nx = 2\r\n", "x", Ans("2")},
        {0, "X = 1", "X = 1\r\n", "x", Ans("1")},
        {1, "X = 1", "X = 1\r\n", "x", CaretError(0, kUndefinedVariable)},
        {0, "abc = 4", "abc = 4\r\n", "2 ABC", Ans("8")},
        {1, "abc = 4", "abc = 4\r\n", "2 ABC", CaretError(2, kUndefinedVariable)},
    };
    for (const CaseRuleCase& c : cases) {
        SCOPED_TRACE(std::string(c.lines) + ", Case " + std::to_string(c.caseSetting));
        StartOver();
        Settings.Case = c.caseSetting;
        RunLine(c.lines);
        EXPECT_EQ(RecordedVariablesText, c.variablesText);
        EXPECT_EQ(RunLine(c.lookup), c.lookupShows);
    }
}

TEST_F(Variables, WithCaseOffAnAssignmentInOtherCaseMakesASecondVariable)
{
    Settings.Case = 0;
    RunLine("X = 1");
    EXPECT_EQ(RunLine("x = 5"), Shown("x", "5"));
    EXPECT_EQ(RecordedVariablesText, "X = 1\r\nx = 5\r\n");
    EXPECT_EQ(RunLine("x"), Ans("1"));
    // The assignment matches X exactly and changes position 0. The lookup of x then stops at X
    // again, so it shows 9 and not the 5 stored under x, and ans goes from 1 to 9 in its own line.
    EXPECT_EQ(RunLine("X = 9; x"), Shown("X", "9") + Ans("9"));
    EXPECT_EQ(RecordedVariablesText, "X = 9\r\nx = 5\r\nans = 9\r\n");
}

} // namespace
