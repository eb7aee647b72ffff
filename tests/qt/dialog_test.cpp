// Dialog boxes from the program's templates, driven from inside their own loop with real
// key and mouse events: controls placed by the system font's base units and readable in
// them, the tab stops, Enter, Esc and the mnemonics, the notifications that reach the
// dialog procedure, reading and writing numbers and check marks, and the way a box ends.
// The font dialog: the font it opens on and the one it gives back.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialogs.h"
#include "platform/qt/fonts.h"
#include "platform/qt/peers.h"
#include "platform/resources.h"
#include "resources/resource_ids.h"
#include "tests/support/modal_steps.h"

namespace {

// Runs real dialog boxes and checks them from inside their modal loop. A test hands RunDialog a
// list of steps; RunModal carries them out while DialogBox blocks, and RecordingProc meanwhile
// stores the dialog's handle in TheDialog and its WM_COMMAND messages in Commands, from which
// later steps and the test itself read. Both globals are reset at the start of a run and keep
// their contents after it. Since the recording procedure does not end the box by itself, a list of
// steps finishes with End. The font dialog tests use RunModal in the same way, but find the dialog
// as Qt's active modal widget.
struct Command {
    int id;
    UINT notification;
    int focus; // the id of the control that had the focus then
    bool operator==(const Command&) const = default;
};

// GoogleTest prints a value with this operator when a comparison fails; without it a Command would
// show as raw bytes.
std::ostream& operator<<(std::ostream& out, const Command& c)
{
    return out << "{" << c.id << ", " << c.notification << ", focus " << c.focus << "}";
}

// Set by RecordingProc on WM_INITDIALOG, so it is null until the box exists. It is not reset when
// the box ends, which lets a test ask afterwards whether that window is gone.
HWND TheDialog = nullptr;
std::vector<Command> Commands;

// Records the commands; WM_INITDIALOG leaves the focus to the dialog box (the first tab stop).
BOOL CALLBACK RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        TheDialog = dialog;
        return TRUE;
    case WM_COMMAND:
        // The focus is read while the message is being handled, because by the next step it may
        // have moved. This is what tells a button pressed by its mnemonic, with the focus left
        // elsewhere, from one that took the focus first.
        Commands.push_back({static_cast<int>(LOWORD(wParam)), HIWORD(wParam), GetDlgCtrlID(GetFocus())});
        return TRUE;
    }
    return FALSE;
}

// The box's answer, -2 while it runs.
int RunDialog(int number, const std::vector<ModalStep>& steps)
{
    // A run must not see the handle or the commands of the one before it.
    TheDialog = nullptr;
    Commands.clear();
    int result = -2;
    // DialogBox returns after some step has ended the box, so result is still -2 if a step looks
    // at it.
    RunModal([&] { result = DialogBox(nullptr, MAKEINTRESOURCE(number), nullptr, RecordingProc); }, steps);
    return result;
}

ModalStep End(int result)
{
    // The result is captured by value, since the step runs long after End has returned; TheDialog
    // is read when the step runs, when the box has filled it in.
    return [result] { EndDialog(TheDialog, result); };
}

QWidget* Item(int id) { return WidgetOf(GetDlgItem(TheDialog, id)); }
int FocusId() { return GetDlgCtrlID(GetFocus()); }

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The key goes to whichever widget has the focus at that moment, so the step that moves the
    // focus must come before the one that presses.
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

std::string TextOf(int id)
{
    // Holds up to 63 characters and the terminator; a longer text would come back cut.
    char text[64] = "";
    SendDlgItemMessage(TheDialog, id, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

void SetText(int id, const char* text)
{
    SendDlgItemMessage(TheDialog, id, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

// The platform's base units of the system font: a quarter of the average width of the
// 52 letters, rounded as the platform rounds it, and an eighth of the height.
QRect ExpectedPixels(int x, int y, int cx, int cy)
{
    QFontMetrics metrics(QApplication::font());
    // The advance of 52 letters divided by 26 is twice the average, so adding 1 and halving rounds
    // to the nearest pixel: 364 gives 14 and then 7, 390 gives 15 and then 8.
    int across = (metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
    int down = metrics.height();
    // Half the divisor is added before dividing, so that units round to the nearest pixel. With a
    // base of 7 across, 10 units are (70 + 2) / 4 = 18; with a height of 16, 14 units are (224 +
    // 4) / 8 = 28.
    auto h = [across](int units) { return (units * across + 2) / 4; };
    auto v = [down](int units) { return (units * down + 4) / 8; };
    return QRect(h(x), v(y), h(cx), v(cy));
}

QString ShownText(const char* text)
{
    // The ampersand marks the mnemonic letter and is not drawn, so it must not count towards the
    // width.
    return QString(text).remove('&');
}

bool IsIcon(const DialogItemResource& item)
{
    // The kind of a static control is in the low bits of its style; the mask keeps flags such as
    // WS_VISIBLE out of the comparison.
    return std::string(item.className) == "Static" && (item.style & 0xF) == SS_ICON;
}

// In its place, inside the dialog, and its text shown whole on one line.
void CheckControl(const DialogItemResource& item, QWidget* control, QWidget* dialog)
{
    QRect expected = ExpectedPixels(item.x, item.y, item.cx, item.cy);
    if (IsIcon(item))
        expected.setSize(QSize(32, 32)); // an icon control takes the icon's size
    EXPECT_EQ(control->geometry(), expected) << item.text;
    EXPECT_TRUE(QRect(QPoint(0, 0), dialog->size()).contains(control->geometry())) << item.text;
    // A check box needs room for its square and the gap beside the text, so its size hint is
    // compared and not the bare width of the text. Controls without text, such as empty edit
    // fields, have nothing to fit.
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        EXPECT_LE(box->sizeHint().width(), control->width()) << item.text;
    } else if (!IsIcon(item) && *item.text) {
        QFontMetrics metrics(control->font());
        EXPECT_LE(metrics.horizontalAdvance(ShownText(item.text)), control->width()) << item.text;
        EXPECT_LE(metrics.height(), control->height()) << item.text;
    }
}

class DialogPlacement : public testing::TestWithParam<int> {};

TEST_P(DialogPlacement, PutsTheControlsWhereTheTemplateSaysAndTheirTextsFit)
{
    // The template is looked up apart from the box, so that the widgets are compared with the
    // resource data itself.
    const DialogResource* resource = FindDialogResource(MAKEINTRESOURCE(GetParam()));
    ASSERT_NE(resource, nullptr);
    RunDialog(GetParam(), {[resource] {
                               QWidget* dialog = WidgetOf(TheDialog);
                               EXPECT_EQ(dialog->windowTitle(), resource->caption);
                               EXPECT_EQ(dialog->size(), ExpectedPixels(0, 0, resource->cx, resource->cy).size());
                               EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize()) << "a modal frame has a fixed size";
                               // Qt may put helper widgets of its own among the children; those
                               // without a window handle, or that answer with the dialog's handle,
                               // are not template items. The rest are expected in the order of the
                               // template, so the two lists can be compared by index.
                               std::vector<QWidget*> controls;
                               for (QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                                   if (WindowOf(child) && WindowOf(child) != TheDialog)
                                       controls.push_back(child);
                               // Unequal counts would make the loop below read past the shorter
                               // list. ASSERT leaves this step alone; the End step still runs and
                               // closes the box.
                               ASSERT_EQ(controls.size(), resource->items.size());
                               for (size_t i = 0; i < controls.size(); ++i)
                                   CheckControl(resource->items[i], controls[i], dialog);
                           },
                           End(0)});
}

INSTANTIATE_TEST_SUITE_P(Templates, DialogPlacement, testing::Values(ConfigureDialogResource, AboutDialogResource));

TEST(DialogBox, AnswersWhatEndDialogWasGivenAndMinusOneForAnUnknownTemplate)
{
    EXPECT_EQ(RunDialog(ConfigureDialogResource, {End(7)}), 7);
    // No dialog is created here, so RecordingProc is not called and TheDialog still names the box
    // of the line above, which has to be destroyed by now.
    EXPECT_EQ(DialogBox(nullptr, MAKEINTRESOURCE(999), nullptr, RecordingProc), -1);
    EXPECT_FALSE(IsWindow(TheDialog)) << "the dialog outlived its box";
}

// Each key of its own step, so that the focus after it can be read.
std::vector<ModalStep> KeysReadingFocus(const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>& keys,
                                        std::vector<int>& focus)
{
    // Pressing and reading are separate steps, which gives the modal loop a turn between them. The
    // steps keep a reference to focus, so that vector must live until the box has ended.
    std::vector<ModalStep> steps;
    for (auto [key, modifiers] : keys) {
        steps.push_back([key, modifiers] { Press(key, modifiers); });
        steps.push_back([&focus] { focus.push_back(FocusId()); });
    }
    return steps;
}

TEST(DialogBox, TabAndShiftTabGoRoundTheTabStopsInTemplateOrder)
{
    std::vector<int> focus;
    // The template has eight tab stops. The box opens on OK, seven Tabs reach the check box and
    // the eighth returns to OK; two Shift+Tabs then go back to the check box and MaxVar. With the
    // reading before the first key, that makes eleven.
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys(8, {Qt::Key_Tab, Qt::NoModifier});
    keys.insert(keys.end(), 2, {Qt::Key_Backtab, Qt::ShiftModifier});
    std::vector<ModalStep> steps = {[&focus] { focus.push_back(FocusId()); }};
    for (const ModalStep& step : KeysReadingFocus(keys, focus))
        steps.push_back(step);
    steps.push_back(End(0));
    RunDialog(ConfigureDialogResource, steps);
    EXPECT_EQ(focus, (std::vector<int>{IDOK, IDCANCEL, ConfigureHelpButton, MaxInpField, MaxOutField, DelOutField,
                                       MaxVarField, CaseSensitiveBox, IDOK, CaseSensitiveBox, MaxVarField}));
}

TEST(DialogBox, EditFieldsTellTheDialogWhenTheyGainAndLoseTheFocus)
{
    RunDialog(ConfigureDialogResource,
              {[] { SetFocus(GetDlgItem(TheDialog, MaxOutField)); }, [] { Press(Qt::Key_Tab); }, [] { Commands.clear(); },
               [] { Press(Qt::Key_Tab); },
               [] {
                   // The first Tab goes from MaxOut to DelOut and its notifications are cleared;
                   // the second is the one checked. The field that loses the focus reports first,
                   // yet both reports already find the focus on the new field.
                   std::vector<Command> expected = {{DelOutField, EN_KILLFOCUS, MaxVarField},
                                                    {MaxVarField, EN_SETFOCUS, MaxVarField}};
                   EXPECT_EQ(Commands, expected);
               },
               End(0)});
}

TEST(DialogBox, TabIntoAnEditFieldSelectsItsWholeText)
{
    RunDialog(ConfigureDialogResource, {[] {
                                      SetDlgItemInt(TheDialog, MaxOutField, 250, FALSE);
                                      SetFocus(GetDlgItem(TheDialog, MaxInpField));
                                  },
                                  [] { Press(Qt::Key_Tab); },
                                  [] {
                                      auto* field = qobject_cast<QLineEdit*>(Item(MaxOutField));
                                      ASSERT_NE(field, nullptr);
                                      EXPECT_EQ(field->selectedText(), "250");
                                      // The typed digit replaces the selection, leaving "7". Had
                                      // the caret merely been set in the field, the result would
                                      // be "7250" or "2507".
                                      QTest::keyClicks(field, "7");
                                  },
                                  [] { EXPECT_EQ(TextOf(MaxOutField), "7"); }, End(0)});
}

// One key pressed in the Configure dialog. The commands compared are the BN_CLICKED ones, so a row
// that merely moves the focus has an empty list even though the edit fields report the change.
struct KeyCase {
    const char* description;
    int focusBefore;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::vector<Command> commands; // what the dialog procedure then receives
    int focusAfter;
};

// A push button's mnemonic presses it and leaves the focus alone, as Alt+O from DelOut shows: IDOK
// arrives while DelOut has the focus. The check box's mnemonic moves the focus first, so its
// command already names the box as focused. A static text cannot take the focus, so its letter
// passes on to the field that follows.
const KeyCase kKeyCases[] = {
    {"Enter in a field is OK and the field keeps the focus", MaxOutField, Qt::Key_Return, Qt::NoModifier,
     {{IDOK, BN_CLICKED, MaxOutField}}, MaxOutField},
    {"Enter on the keypad too", MaxVarField, Qt::Key_Enter, Qt::KeypadModifier, {{IDOK, BN_CLICKED, MaxVarField}},
     MaxVarField},
    {"Enter on the check box is OK", CaseSensitiveBox, Qt::Key_Return, Qt::NoModifier,
     {{IDOK, BN_CLICKED, CaseSensitiveBox}}, CaseSensitiveBox},
    {"Enter on a push button presses that button", IDCANCEL, Qt::Key_Return, Qt::NoModifier,
     {{IDCANCEL, BN_CLICKED, IDCANCEL}}, IDCANCEL},
    {"Esc in a field is Cancel", MaxInpField, Qt::Key_Escape, Qt::NoModifier, {{IDCANCEL, BN_CLICKED, MaxInpField}}, MaxInpField},
    {"Alt and a text's letter moves to the field after the text", IDOK, Qt::Key_I, Qt::AltModifier, {}, MaxInpField},
    {"Alt+M", IDOK, Qt::Key_M, Qt::AltModifier, {}, MaxOutField},
    {"Alt+L", IDOK, Qt::Key_L, Qt::AltModifier, {}, DelOutField},
    {"Alt+V", MaxInpField, Qt::Key_V, Qt::AltModifier, {}, MaxVarField},
    {"Alt and a push button's letter presses it where the focus is", DelOutField, Qt::Key_O, Qt::AltModifier,
     {{IDOK, BN_CLICKED, DelOutField}}, DelOutField},
    {"Alt+C", MaxInpField, Qt::Key_C, Qt::AltModifier, {{IDCANCEL, BN_CLICKED, MaxInpField}}, MaxInpField},
    {"Alt+H", MaxVarField, Qt::Key_H, Qt::AltModifier, {{ConfigureHelpButton, BN_CLICKED, MaxVarField}}, MaxVarField},
    {"Alt and the check box's letter moves to it and turns it", MaxInpField, Qt::Key_S, Qt::AltModifier,
     {{CaseSensitiveBox, BN_CLICKED, CaseSensitiveBox}}, CaseSensitiveBox},
    {"Alt with a letter that no control underlines does nothing", MaxInpField, Qt::Key_X, Qt::AltModifier, {}, MaxInpField},
};

class DialogKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(DialogKeys, ReachTheDialogProcedureAndMoveTheFocusAsTheDialogDecides)
{
    const KeyCase& c = GetParam();
    bool checkedBefore = false;
    RunDialog(ConfigureDialogResource, {[&] {
                                      // A known text in the field shows whether a letter meant as
                                      // a mnemonic was typed into it as well: Alt+V from MaxInp
                                      // must still leave "100".
                                      SetDlgItemInt(TheDialog, MaxInpField, 100, FALSE);
                                      checkedBefore = IsDlgButtonChecked(TheDialog, CaseSensitiveBox);
                                      SetFocus(GetDlgItem(TheDialog, c.focusBefore));
                                  },
                                  [] { Commands.clear(); }, [&] { Press(c.key, c.modifiers); },
                                  [&] {
                                      std::vector<Command> commands;
                                      // EN_SETFOCUS and EN_KILLFOCUS come with the focus changes
                                      // and would drown the clicks that the case is about.
                                      for (const Command& command : Commands)
                                          if (command.notification == BN_CLICKED)
                                              commands.push_back(command);
                                      EXPECT_EQ(commands, c.commands);
                                      EXPECT_EQ(FocusId(), c.focusAfter);
                                      EXPECT_EQ(TextOf(MaxInpField), "100") << "a key typed into a field";
                                      bool turned = IsDlgButtonChecked(TheDialog, CaseSensitiveBox) != checkedBefore;
                                      // Alt+S is the one case that may turn the mark. Enter on the
                                      // check box must not, although the focus is on it.
                                      EXPECT_EQ(turned, c.key == Qt::Key_S);
                                  },
                                  End(0)});
}

// A case's name: the letters and digits of its description.
struct NamedByDescription {
    std::string operator()(const testing::TestParamInfo<KeyCase>& param) const
    {
        std::string name;
        // GoogleTest accepts letters, digits and underscores in a parameter's name and needs the
        // names to differ: "Alt+M" becomes AltM. The cast is needed because isalnum is undefined
        // for a negative char.
        for (const char* c = param.param.description; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
        return name;
    }
};

INSTANTIATE_TEST_SUITE_P(Keys, DialogKeys, testing::ValuesIn(kKeyCases), NamedByDescription());

TEST(DialogBox, ClicksPressButtonsAndTurnTheCheckBox)
{
    RunDialog(ConfigureDialogResource, {[] {
                                      // The mark is cleared first, so that the click must set it
                                      // and the space bar clear it again, whatever the template
                                      // starts with.
                                      CheckDlgButton(TheDialog, CaseSensitiveBox, BST_UNCHECKED);
                                      SetFocus(GetDlgItem(TheDialog, MaxInpField));
                                  },
                                  [] { Commands.clear(); }, [] { QTest::mouseClick(Item(ConfigureHelpButton), Qt::LeftButton); },
                                  [] { QTest::mouseClick(Item(CaseSensitiveBox), Qt::LeftButton); },
                                  [] {
                                      EXPECT_EQ(IsDlgButtonChecked(TheDialog, CaseSensitiveBox), BST_CHECKED);
                                      // The click has moved the focus to the check box, so the
                                      // space bar lands there. That makes three clicks in all: the
                                      // Help button once and the check box twice.
                                      Press(Qt::Key_Space);
                                  },
                                  [] { EXPECT_EQ(IsDlgButtonChecked(TheDialog, CaseSensitiveBox), BST_UNCHECKED); }, End(0)});
    std::vector<Command> clicks;
    for (const Command& c : Commands)
        if (c.notification == BN_CLICKED)
            clicks.push_back(c);
    EXPECT_EQ(clicks, (std::vector<Command>{{ConfigureHelpButton, BN_CLICKED, ConfigureHelpButton}, {CaseSensitiveBox, BN_CLICKED, CaseSensitiveBox}, {CaseSensitiveBox, BN_CLICKED, CaseSensitiveBox}}));
}

TEST(DialogBox, ClosingFromTheTitleBarIsCancel)
{
    // Closing the window sends IDCANCEL to the procedure but does not end the box by itself here,
    // because RecordingProc merely notes the command; End(0) does that.
    RunDialog(AboutDialogResource, {[] { WidgetOf(TheDialog)->close(); }, End(0)});
    ASSERT_FALSE(Commands.empty());
    // The focus in the command is OK's, where the About box opened; a click on a real Cancel
    // button would have moved it.
    EXPECT_EQ(Commands.back(), (Command{IDCANCEL, BN_CLICKED, IDOK}));
}

struct NumberCase {
    const char* text;
    BOOL isSigned;
    UINT value;
    BOOL translated;
};

// Sixteen bits give 0 to 65535 unsigned and -32768 to 32767 signed; one past either end fails.
// Failure also answers 0, so "0" and "abc" differ in the translated flag alone. Blanks before the
// number are skipped, but anything after it, even a blank, makes the field unreadable, and a minus
// sign counts when a signed number was asked for.
const NumberCase kNumberCases[] = {
    {"300", FALSE, 300, TRUE},         {"  42", FALSE, 42, TRUE},       {"0300", FALSE, 300, TRUE},
    {"65535", FALSE, 65535, TRUE},     {"0", FALSE, 0, TRUE},           {"65536", FALSE, 0, FALSE},
    {"99999999999999999999", FALSE, 0, FALSE},                           {"abc", FALSE, 0, FALSE},
    {"", FALSE, 0, FALSE},             {"   ", FALSE, 0, FALSE},        {"12abc", FALSE, 0, FALSE},
    {"12 ", FALSE, 0, FALSE},          {"1 2", FALSE, 0, FALSE},        {"-5", FALSE, 0, FALSE},
    {"+5", FALSE, 0, FALSE},           {"-5", TRUE, static_cast<UINT>(-5), TRUE},
    {"32767", TRUE, 32767, TRUE},      {"-32768", TRUE, static_cast<UINT>(-32768), TRUE},
    {"32768", TRUE, 0, FALSE},         {"-", TRUE, 0, FALSE},
};

TEST(DialogBox, ReadsAFieldAsANumberOfSixteenBitsOrAsZero)
{
    RunDialog(ConfigureDialogResource, {[] {
                                      for (const NumberCase& c : kNumberCases) {
                                          SetText(MaxOutField, c.text);
                                          // Neither TRUE nor FALSE, so a call that left the flag
                                          // unwritten would fail the comparison.
                                          BOOL translated = -1;
                                          EXPECT_EQ(GetDlgItemInt(TheDialog, MaxOutField, &translated, c.isSigned), c.value)
                                              << "\"" << c.text << "\"";
                                          EXPECT_EQ(translated, c.translated) << "\"" << c.text << "\"";
                                      }
                                  },
                                  End(0)});
}

TEST(DialogBox, WritesNumbersAndCheckMarksIntoItsControls)
{
    RunDialog(ConfigureDialogResource, {[] {
                                      EXPECT_TRUE(SetDlgItemInt(TheDialog, DelOutField, 65535, FALSE));
                                      EXPECT_EQ(TextOf(DelOutField), "65535");
                                      // The last argument decides how the same bits are written:
                                      // as signed they give "-12", as unsigned they would be a
                                      // large positive number.
                                      EXPECT_TRUE(SetDlgItemInt(TheDialog, DelOutField, static_cast<UINT>(-12), TRUE));
                                      EXPECT_EQ(TextOf(DelOutField), "-12");
                                      EXPECT_FALSE(SetDlgItemInt(TheDialog, 999, 1, FALSE)) << "no such control";
                                      // Starting and ending with a checked box covers both
                                      // changes, whichever state the box was in before.
                                      for (UINT check : {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}) {
                                          EXPECT_TRUE(CheckDlgButton(TheDialog, CaseSensitiveBox, check));
                                          EXPECT_EQ(IsDlgButtonChecked(TheDialog, CaseSensitiveBox), check);
                                          // The Qt widget is asked too, so that the mark on screen
                                          // and the answer to the program cannot drift apart.
                                          EXPECT_EQ(qobject_cast<QCheckBox*>(Item(CaseSensitiveBox))->isChecked(), check == BST_CHECKED);
                                      }
                                      EXPECT_EQ(GetDlgItem(TheDialog, 999), nullptr);
                                      // Unlike the text drawn on the button, the text read by the
                                      // program keeps its ampersand.
                                      EXPECT_EQ(TextOf(IDCANCEL), "&Cancel");
                                  },
                                  End(0)});
}

} // namespace

namespace {

// Null when the active modal widget is some other dialog, or when there is none; the pointer is
// fetched anew at each use.
QFontDialog* FontDialog() { return qobject_cast<QFontDialog*>(QApplication::activeModalWidget()); }

LOGFONT FixedLogFont(int height, int weight)
{
    LOGFONT log{};
    // QFontInfo gives the family really in use, where the font itself may carry an alias, so the
    // name can be compared with what the dialog shows.
    QByteArray face = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family().toLatin1();
    // The record starts as zeros and at most LF_FACESIZE - 1 bytes are copied, so the name stays
    // terminated even when it is cut.
    std::memcpy(log.lfFaceName, face.constData(), std::min<size_t>(face.size(), LF_FACESIZE - 1));
    log.lfHeight = height;
    log.lfWeight = weight;
    return log;
}

TEST(ChooseFont, OpensOnTheRecordsFontAndGivesBackTheOneConfirmed)
{
    LOGFONT log = FixedLogFont(-16, 700);
    // ChooseFont writes its answer into log through the pointer in choose, so the starting values
    // need a copy.
    const LOGFONT opened = log;
    CHOOSEFONT choose{sizeof(CHOOSEFONT), nullptr, &log, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_FIXEDPITCHONLY,
                      nullptr};
    BOOL chosen = FALSE;
    RunModal([&] { chosen = ChooseFont(&choose); },
             {[&opened] {
                  ASSERT_NE(FontDialog(), nullptr);
                  QFontInfo shown(FontDialog()->currentFont());
                  EXPECT_EQ(shown.family(), opened.lfFaceName);
                  // A negative height asks for the character height in pixels, without the
                  // leading: -16 is a font of 16 pixels.
                  EXPECT_EQ(shown.pixelSize(), 16);
                  EXPECT_TRUE(shown.bold());
                  QFont smaller = FontDialog()->currentFont();
                  smaller.setPointSize(8);
                  FontDialog()->setCurrentFont(smaller);
              },
              [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }});
    EXPECT_TRUE(chosen);
    EXPECT_STREQ(log.lfFaceName, opened.lfFaceName);
    // How many pixels 8 points take depends on the screen's resolution, so Qt is asked and no
    // number is written out. The weight must come back as 700, because the dialog step changed the
    // size alone.
    QFont eight(opened.lfFaceName);
    eight.setPointSize(8);
    EXPECT_EQ(log.lfHeight, -QFontInfo(eight).pixelSize());
    EXPECT_EQ(log.lfWeight, 700);
}

TEST(ChooseFont, CancelledLeavesTheRecordAsItWas)
{
    LOGFONT log = FixedLogFont(-16, 400);
    const LOGFONT opened = log;
    CHOOSEFONT choose{sizeof(CHOOSEFONT), nullptr, &log, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_FIXEDPITCHONLY,
                      nullptr};
    // Starts as TRUE, so that the FALSE checked below has to come from ChooseFont.
    BOOL chosen = TRUE;
    RunModal([&] { chosen = ChooseFont(&choose); },
             {[] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }});
    EXPECT_FALSE(chosen);
    // The comparison covers the whole record, so a single changed field fails it, even one that
    // the dialog does not show.
    EXPECT_EQ(std::memcmp(&log, &opened, sizeof log), 0);
}

// A family that two foundries make is listed as "Family [foundry]": the face name is the
// family alone, so that it fits the settings file's face and names the family again.
TEST(ChooseFont, FaceNamesCarryNoFoundry)
{
    for (const QString& family : QFontDatabase::families()) {
        if (!QFontDatabase::isFixedPitch(family))
            continue;
        LOGFONT log = LogFontOf(QFont(family));
        EXPECT_EQ(std::strchr(log.lfFaceName, '['), nullptr) << family.toStdString();
        // QFontInfo may name the foundry on either side, so both names are cut at " [": "Family
        // [foundry]" and "Family" then compare equal. The way through LOGFONT and back must end at
        // the same family.
        EXPECT_EQ(QFontInfo(QtFontOf(log)).family().section(" [", 0, 0),
                  QFontInfo(QFont(family)).family().section(" [", 0, 0))
            << family.toStdString();
    }
}

} // namespace
