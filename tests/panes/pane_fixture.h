// The fixture of the pane tests: a fresh test frame with both panes for each test, and
// ways to type into the input line with real key events and read the panes' texts.
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <string>

#include "engine/front_end.h"
#include "panes/pane_window.h"
#include "platform/qt/peers.h"
#include "tests/support/test_frame.h"

class Panes : public testing::Test {
protected:
    void SetUp() override
    {
        Settings = SettingsRecord{};
        CreateTestFrame(640, 480);
    }
    void TearDown() override
    {
        DestroyTestFrame();
        Settings = SettingsRecord{};
    }

    static HWND Input() { return InputLineOf(CommandPane); }
    static HWND CommandLog() { return OutputLogOf(CommandPane); }
    static HWND VariablesLog() { return OutputLogOf(VariablesPane); }

    static std::string TextOf(HWND window)
    {
        std::string text(static_cast<size_t>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0)) + 1, '\0');
        text.resize(static_cast<size_t>(SendMessage(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
        return text;
    }

    // Types into the widget that has the focus, as a person would, then lets it all run.
    static void Type(const char* text)
    {
        QTest::keyClicks(QApplication::focusWidget(), text);
        PumpInput();
    }
    static void Press(Qt::Key key)
    {
        QTest::keyClick(QApplication::focusWidget(), key);
        PumpInput();
    }
    static void Enter(const char* line)
    {
        Type(line);
        Press(Qt::Key_Return);
    }
    static void Append(HWND pane, const char* text, WPARAM target = AppendText)
    {
        SendMessage(pane, WM_SETTEXT, target, reinterpret_cast<LPARAM>(text));
    }
    static int LineCount(HWND log) { return static_cast<int>(SendMessage(log, EM_GETLINECOUNT, 0, 0)); }
};
