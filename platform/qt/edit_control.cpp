// The "Edit" system class: single-line controls on QLineEdit, multi-line ones on
// QPlainTextEdit, with their messages and the keys, clipboard text and clicks that reach
// them; what the user types, pastes or drops is held to the control's typing limit. Right
// clicks, the Menu key and double clicks are the program's to answer. Screen readers name
// a control by the label made before it. Counting characters and lines in the program's
// terms is edit_text.cpp's.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>

#include "platform/qt/created_place.h"
#include "platform/qt/edit_control.h"
#include "platform/qt/fonts.h"
#include "platform/qt/input.h"
#include "platform/qt/peers.h"
#include "platform/qt/static_control.h"
#include "platform/qt/system_classes.h"
#include "platform/qt/windows1252.h"
#include "platform/user.h"

namespace {

constexpr int LargestLimit = INT_MAX;
constexpr WPARAM Backspace = 8;
constexpr WPARAM CarriageReturn = 13;

// What a control keeps beside its text, carried by its widget.
struct EditState {
    int limit = LargestLimit;
    HFONT font = nullptr;
    bool keepView = false; // the last EM_SETSEL asked to leave the view where it was
    QByteArray locked;     // the text that LocalLock hands out for EM_GETHANDLE
};

// A control as its messages see it.
struct Edit : EditWidget {
    HWND window;
    EditState* state;
};

// None for a window that is no edit control.
std::optional<Edit> EditOf(HWND window);

QWidget* QtWidgetOf(const Edit& edit)
{
    return edit.line ? static_cast<QWidget*>(edit.line) : edit.text;
}

bool IsReadOnly(const Edit& edit)
{
    return edit.line ? edit.line->isReadOnly() : edit.text->isReadOnly();
}

// "\r\n", "\r" and "\n" are each one line break, "\n" in Qt's terms.
QString WithQtBreaks(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

// Text the program gives the control; a single line keeps it as it is.
QString QtTextOf(const Edit& edit, const char* text)
{
    QString qtText = TextFromWindows1252(text ? text : "");
    return edit.text ? WithQtBreaks(qtText) : qtText;
}

// Text from outside (the clipboard) in Windows-1252; a single line takes its first line.
QString TypedTextOf(const Edit& edit, const QString& text)
{
    QString typed = WithQtBreaks(TextFromWindows1252(Windows1252FromText(text)));
    return edit.line ? typed.left(typed.indexOf(u'\n')) : typed;
}

int RoomOf(const Edit& edit)
{
    EditSelection selection = SelectionOf(edit);
    return edit.state->limit - (LengthOf(edit) - (selection.end - selection.start));
}

// The longest beginning of the text that fits in the room, a line break counting two.
QString FitToRoom(const QString& text, int room)
{
    int cost = 0;
    qsizetype count = 0;
    for (; count < text.size(); ++count) {
        cost += text.at(count) == u'\n' ? 2 : 1;
        if (cost > room)
            break;
    }
    return text.left(count);
}

void InsertTyped(const Edit& edit, const QString& text)
{
    QString fitting = FitToRoom(text, RoomOf(edit));
    if (!IsReadOnly(edit) && !fitting.isEmpty())
        ReplaceSelection(edit, fitting, false);
}

void EraseBack(const Edit& edit)
{
    if (edit.line) {
        edit.line->backspace();
        return;
    }
    QTextCursor cursor = edit.text->textCursor();
    cursor.deletePreviousChar();
    edit.text->setTextCursor(cursor);
}

bool IsPrintable(WPARAM character)
{
    return character >= 0x20 && character <= 0xFF && character != 0x7F;
}

// A character without its key: a posted WM_CHAR, or one from an input method.
void TypeCharacter(const Edit& edit, WPARAM character)
{
    if (IsReadOnly(edit))
        return;
    if (character == Backspace)
        EraseBack(edit);
    else if (character == CarriageReturn && edit.text)
        InsertTyped(edit, QStringLiteral("\n"));
    else if (IsPrintable(character))
        InsertTyped(edit, TextFromWindows1252(QByteArray(1, static_cast<char>(character))));
}

// The key goes to Qt only when it types exactly this character and it fits; Enter is
// typed here, as Qt would make Shift+Enter a line separator outside the character set.
void TypeKey(const Edit& edit, WPARAM character)
{
    const QKeyEvent* key = CurrentKeyEvent();
    bool exact = key && key->text() == TextFromWindows1252(QByteArray(1, static_cast<char>(character)));
    if (exact && (character == Backspace || (IsPrintable(character) && RoomOf(edit) > 0)))
        DeliverKeyEvent(QtWidgetOf(edit), key);
    else
        TypeCharacter(edit, character);
}

void Paste(const Edit& edit, QClipboard::Mode mode)
{
    InsertTyped(edit, TypedTextOf(edit, QGuiApplication::clipboard()->text(mode)));
}

// Keys that act at WM_CHAR or belong to the program (Tab switches the focus there).
constexpr int KeysNeverDelivered[] = {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape};

void PressKey(const Edit& edit)
{
    const QKeyEvent* key = CurrentKeyEvent();
    if (!key || MakesCharacter(key) || std::ranges::count(KeysNeverDelivered, key->key()) > 0)
        return;
    if (key->matches(QKeySequence::Paste))
        Paste(edit, QClipboard::Clipboard);
    else
        DeliverKeyEvent(QtWidgetOf(edit), key);
}

// The user's clicks and keys and the Edit commands act on the widget's own caret and text,
// and a new font lays out anew: the program's writes held since it last waited reach the
// widget first.
void ShowAsItIs(HWND window)
{
    if (auto* text = dynamic_cast<MultiLineText*>(WidgetOf(window)))
        EndHeldEdit(text);
}

bool ActsOnTheWidget(UINT message)
{
    constexpr UINT Messages[] = {WM_CUT, WM_COPY, WM_PASTE, WM_UNDO, WM_LBUTTONDOWN, WM_KEYDOWN, WM_CHAR, WM_SETFONT};
    return std::ranges::count(Messages, message) > 0;
}

LPARAM PointParam(QPoint point)
{
    return MAKELONG(static_cast<uint32_t>(point.x()), static_cast<uint32_t>(point.y()));
}

// The program makes the context menu: a right click asks for it with WM_CONTEXTMENU, and
// the Menu key does at WM_KEYDOWN; Qt's own context menu events, from either, go no further.
bool AskForContextMenu(QObject* watched, QEvent* event)
{
    auto* request = static_cast<QContextMenuEvent*>(event);
    if (request->reason() == QContextMenuEvent::Mouse) {
        HWND window = WindowOf(watched);
        PostMessage(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), PointParam(request->globalPos()));
    }
    return true;
}

// A double click selects a word as Qt does, and tells the control where it was.
void TellDoubleClick(QObject* watched, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    HWND window = WindowOf(watched);
    QPoint at = WidgetOf(window)->mapFromGlobal(event->globalPosition().toPoint());
    PostMessage(window, WM_LBUTTONDBLCLK, 0, PointParam(at));
}

// The mouse as the control takes it: middle-click pasting of the desktop's selection is
// held to the typing limit too, and context menus and double clicks go to the program.
class MouseGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ContextMenu)
            return AskForContextMenu(watched, event);
        if (event->type() == QEvent::MouseButtonDblClick)
            TellDoubleClick(watched, static_cast<QMouseEvent*>(event));
        bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
        bool release = event->type() == QEvent::MouseButtonRelease;
        if (press)
            ShowAsItIs(WindowOf(watched));
        if ((!press && !release) || static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton)
            return false;
        std::optional<Edit> edit = EditOf(WindowOf(watched));
        if (release && edit && QGuiApplication::clipboard()->supportsSelection())
            Paste(*edit, QClipboard::Selection);
        return true;
    }
};

// What would reach the text around the typing limit is turned off: Qt's context menu
// (the program makes its own) and dropping.
void GuardInput(QWidget* widget, QWidget* mouseTarget)
{
    auto* guard = new MouseGuard(widget);
    for (QWidget* part : {widget, mouseTarget}) {
        part->setAcceptDrops(false);
        part->installEventFilter(guard);
    }
}

// The selection stays while the menu bar has the keyboard (after Alt and a letter), so
// that the Edit commands chosen there find it; Qt would drop it when the focus leaves.
class SingleLineWidget : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    EditState state;

protected:
    void focusOutEvent(QFocusEvent* event) override
    {
        if (event->reason() != Qt::MenuBarFocusReason) {
            QLineEdit::focusOutEvent(event);
            return;
        }
        QFocusEvent keepingSelection(QEvent::FocusOut, Qt::PopupFocusReason);
        QLineEdit::focusOutEvent(&keepingSelection);
    }

    // Dropped text goes in as pasted text does, at the caret; a drag of files is left to
    // the windows around.
    void dragEnterEvent(QDragEnterEvent* event) override { Answer(event); }
    void dragMoveEvent(QDragMoveEvent* event) override { Answer(event); }
    void dropEvent(QDropEvent* event) override
    {
        std::optional<Edit> edit = EditOf(WindowOf(this));
        if (!edit || !TakesDrop(event)) {
            event->ignore();
            return;
        }
        event->acceptProposedAction();
        InsertTyped(*edit, TypedTextOf(*edit, event->mimeData()->text()));
    }

private:
    bool TakesDrop(const QDropEvent* event) const
    {
        return !isReadOnly() && event->mimeData()->hasText() && !event->mimeData()->hasUrls();
    }
    void Answer(QDropEvent* event) const
    {
        if (TakesDrop(event))
            event->acceptProposedAction();
        else
            event->ignore();
    }
};

QWidget* MakeSingleLine(QWidget* container, LONG style)
{
    auto* line = new SingleLineWidget(container);
    line->setFrame(style & WS_BORDER);
    line->setReadOnly(style & ES_READONLY);
    // The typing limit is the control's own; Qt's would also cut WM_SETTEXT.
    line->setMaxLength(LargestLimit);
    GuardInput(line, line);
    line->setAcceptDrops(!line->isReadOnly());
    return line;
}

// The selection shows only while the control has the focus, and stays as it was for the
// program and the Edit commands. While the menu bar has the keys (after Alt, or with one
// of its menus open) it stays shown, as the platform's menus take no focus.
class MultiLineWidget : public MultiLineText {
public:
    explicit MultiLineWidget(QWidget* container) : MultiLineText(container)
    {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FollowFocus(now); });
        HideSelection();
    }

    EditState state;

private:
    void FollowFocus(QWidget* now)
    {
        if (qobject_cast<QMenuBar*>(now) || (now == this) == shown_)
            return;
        if (now == this)
            ShowSelection();
        else
            HideSelection();
    }

    void ShowSelection()
    {
        setPalette(QPalette());
        shown_ = true;
    }

    // Qt draws the selection of a control without the focus in the inactive colours:
    // hidden, it is drawn as the text around it.
    void HideSelection()
    {
        QPalette colours = palette();
        colours.setBrush(QPalette::Inactive, QPalette::Highlight, colours.brush(QPalette::Inactive, QPalette::Base));
        colours.setBrush(QPalette::Inactive, QPalette::HighlightedText, colours.brush(QPalette::Inactive, QPalette::Text));
        setPalette(colours);
        shown_ = false;
    }

    bool shown_ = true;
};

std::optional<Edit> EditOf(HWND window)
{
    QWidget* widget = WidgetOf(window);
    if (auto* line = dynamic_cast<SingleLineWidget*>(widget))
        return Edit{{line, nullptr}, window, &line->state};
    if (auto* text = dynamic_cast<MultiLineWidget*>(widget))
        return Edit{{nullptr, text}, window, &text->state};
    return std::nullopt;
}

QWidget* MakeMultiLine(QWidget* container, LONG style)
{
    auto* text = new MultiLineWidget(container);
    if (style & ES_READONLY) {
        text->setReadOnly(true);
        // Still a caret to select and copy with, and no undo of what the program wrote.
        text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        text->setUndoRedoEnabled(false);
    }
    text->setLineWrapMode(style & ES_AUTOHSCROLL ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always there when asked for, so the wrapping width never changes as the text grows.
    text->setVerticalScrollBarPolicy(style & WS_VSCROLL ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Every range change queues a call that shows or hides scroll bars kept as needed; these
    // are always on or off, and the calls would pile up while a long run of lines arrives.
    for (QScrollBar* bar : {text->verticalScrollBar(), text->horizontalScrollBar()})
        QObject::disconnect(bar, &QScrollBar::rangeChanged, text, nullptr);
    text->setFrameShape(style & WS_BORDER ? QFrame::StyledPanel : QFrame::NoFrame);
    text->document()->setDocumentMargin(0);
    GuardInput(text, text->viewport());
    return text;
}

LRESULT CreateEdit(HWND window, const CREATESTRUCT* create)
{
    QWidget* container = ContainerOf(create->hwndParent);
    QWidget* widget = create->style & ES_MULTILINE ? MakeMultiLine(container, create->style)
                                                   : MakeSingleLine(container, create->style);
    widget->setFont(QtFontOf(StockFixedFont()));
    widget->setGeometry(PlaceAskedFor(*create));
    widget->setVisible(create->style & WS_VISIBLE);
    widget->setAccessibleName(LabelBefore(widget));
    AttachWidget(window, widget);
    return 0;
}

void SetText(const Edit& edit, const char* text)
{
    if (edit.line) {
        edit.line->setText(QtTextOf(edit, text));
        return;
    }
    // The whole document is replaced: the edit held until the program waits ends first.
    EndHeldEdit(edit.text);
    edit.text->setPlainText(QtTextOf(edit, text));
}

LRESULT GetText(const Edit& edit, WPARAM size, char* buffer)
{
    if (size == 0 || !buffer)
        return 0;
    QByteArray text = TextOf(edit);
    size_t count = std::min(static_cast<size_t>(text.size()), size - 1);
    memcpy(buffer, text.constData(), count);
    buffer[count] = '\0';
    return static_cast<LRESULT>(count);
}

// wParam -1 is the caret's line.
LRESULT LineIndex(const Edit& edit, WPARAM wParam)
{
    auto line = static_cast<LPARAM>(wParam);
    if (line == -1)
        return LineHolding(edit, CaretOf(edit)).start;
    std::optional<EditLine> found = LineAt(edit, line);
    return found ? found->start : -1;
}

// wParam a character index; -1 is the caret's.
LRESULT LineLength(const Edit& edit, WPARAM wParam)
{
    auto index = static_cast<LPARAM>(wParam);
    int at = index == -1 ? CaretOf(edit) : static_cast<int>(std::clamp<LPARAM>(index, 0, LargestLimit));
    return LineHolding(edit, at).length;
}

// The buffer's first word says how many characters fit; no terminator is written.
LRESULT GetLine(const Edit& edit, WPARAM wParam, char* buffer)
{
    std::optional<EditLine> line = LineAt(edit, static_cast<LPARAM>(wParam));
    if (!buffer || !line)
        return 0;
    WORD room;
    memcpy(&room, buffer, sizeof room);
    QByteArray text = TextOfLine(edit, *line).left(room);
    memcpy(buffer, text.constData(), static_cast<size_t>(text.size()));
    return static_cast<LRESULT>(text.size());
}

// lParam holds start and end as signed 32-bit halves; wParam 1 keeps the view.
void SetSelection(const Edit& edit, WPARAM keepView, LPARAM range)
{
    edit.state->keepView = keepView != 0;
    Select(edit, static_cast<int32_t>(LOWORD(range)), static_cast<int32_t>(HIWORD(range)), edit.state->keepView);
}

LRESULT SelectionAsLong(const Edit& edit)
{
    EditSelection selection = SelectionOf(edit);
    return MAKELONG(static_cast<uint32_t>(selection.start), static_cast<uint32_t>(selection.end));
}

int LimitOf(WPARAM limit)
{
    return limit == 0 || limit > static_cast<WPARAM>(LargestLimit) ? LargestLimit : static_cast<int>(limit);
}

// The user undoes typing; what the program wrote into a read-only control stays.
bool CanUndo(const Edit& edit)
{
    if (IsReadOnly(edit))
        return false;
    return edit.line ? edit.line->isUndoAvailable() : edit.text->document()->isUndoAvailable();
}

void Cut(const Edit& edit)
{
    if (IsReadOnly(edit))
        return;
    if (edit.line)
        edit.line->cut();
    else
        edit.text->cut();
}

void Copy(const Edit& edit)
{
    if (edit.line)
        edit.line->copy();
    else
        edit.text->copy();
}

LRESULT Undo(const Edit& edit)
{
    if (!CanUndo(edit))
        return FALSE;
    if (edit.line)
        edit.line->undo();
    else
        edit.text->undo();
    return TRUE;
}

void SetFont(const Edit& edit, HFONT font)
{
    edit.state->font = font;
    QtWidgetOf(edit)->setFont(QtFontOf(font ? font : StockFixedFont()));
}

HFONT FontOf(const Edit& edit)
{
    return edit.state->font ? edit.state->font : StockFixedFont();
}

// lParam is the point in the control's coordinates.
void ClickAt(const Edit& edit, LPARAM point)
{
    QPoint at(static_cast<int32_t>(LOWORD(point)), static_cast<int32_t>(HIWORD(point)));
    if (edit.line)
        edit.line->setCursorPosition(edit.line->cursorPositionAt(at));
    else
        edit.text->setTextCursor(edit.text->cursorForPosition(edit.text->viewport()->mapFrom(edit.text, at)));
    // A mouse event sent to the widget would move the caret but give no focus.
    SetFocus(edit.window);
}

// lParam a point in the control's coordinates.
LRESULT CharacterFromPoint(const Edit& edit, LPARAM point)
{
    int index = IndexAt(edit, QPoint(static_cast<int32_t>(LOWORD(point)), static_cast<int32_t>(HIWORD(point))));
    return MAKELONG(static_cast<uint32_t>(index), static_cast<uint32_t>(LineNumberOf(edit, index)));
}

void PressKeyOrAskForMenu(const Edit& edit, WPARAM key)
{
    if (key == VK_APPS)
        PostMessage(edit.window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit.window), PointParam(CaretPoint(edit)));
    else
        PressKey(edit);
}

void NotifyParent(HWND window, UINT code)
{
    WPARAM command = static_cast<WPARAM>(MAKELONG(static_cast<uint32_t>(GetDlgCtrlID(window)), code));
    SendMessage(GetParent(window), WM_COMMAND, command, reinterpret_cast<LPARAM>(window));
}

LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
        return CreateEdit(window, reinterpret_cast<const CREATESTRUCT*>(lParam));
    std::optional<Edit> found = EditOf(window);
    if (!found)
        return DefWindowProc(window, message, wParam, lParam);
    const Edit& edit = *found;
    auto* text = reinterpret_cast<char*>(lParam);
    if (ActsOnTheWidget(message))
        ShowAsItIs(window);
    switch (message) {
    case WM_SETTEXT:       SetText(edit, text); return TRUE;
    case WM_GETTEXT:       return GetText(edit, wParam, text);
    case WM_GETTEXTLENGTH: return LengthOf(edit);
    case EM_GETLINECOUNT:  return LineCountOf(edit);
    case EM_LINEINDEX:     return LineIndex(edit, wParam);
    case EM_LINELENGTH:    return LineLength(edit, wParam);
    case EM_GETLINE:       return GetLine(edit, wParam, text);
    case EM_SETSEL:        SetSelection(edit, wParam, lParam); return 0;
    case EM_GETSEL:        return SelectionAsLong(edit);
    case EM_REPLACESEL:    ReplaceSelection(edit, QtTextOf(edit, text), edit.state->keepView); return 0;
    case EM_LIMITTEXT:     edit.state->limit = LimitOf(wParam); return 0;
    case EM_CANUNDO:       return CanUndo(edit);
    case EM_GETHANDLE:     return reinterpret_cast<LRESULT>(window);
    case EM_CHARFROMPOS:   return CharacterFromPoint(edit, lParam);
    case WM_CUT:           Cut(edit); return 0;
    case WM_COPY:          Copy(edit); return 0;
    case WM_PASTE:         Paste(edit, QClipboard::Clipboard); return 0;
    case WM_UNDO:          return Undo(edit);
    case WM_SETFONT:       SetFont(edit, reinterpret_cast<HFONT>(wParam)); return 0;
    case WM_GETFONT:       return reinterpret_cast<LRESULT>(FontOf(edit));
    case WM_LBUTTONDOWN:   ClickAt(edit, lParam); return 0;
    case WM_SETFOCUS:      NotifyParent(window, EN_SETFOCUS); return 0;
    case WM_KILLFOCUS:     NotifyParent(window, EN_KILLFOCUS); return 0;
    case WM_KEYDOWN:       PressKeyOrAskForMenu(edit, wParam); return 0;
    case WM_CONTEXTMENU:   return SendMessage(GetParent(window), message, wParam, lParam); // as any child does
    case WM_CHAR:          TypeKey(edit, wParam); return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

} // namespace

void RegisterEditClass()
{
    RegisterSystemClass("Edit", EditProc);
}

// The handle of EM_GETHANDLE is the control's window; locking it reads the control's text now.
HANDLE LocalLock(HANDLE memory)
{
    std::optional<Edit> edit = EditOf(static_cast<HWND>(memory));
    if (!edit)
        return nullptr;
    edit->state->locked = TextOf(*edit);
    return edit->state->locked.data();
}

BOOL LocalUnlock(HANDLE)
{
    return FALSE;
}
