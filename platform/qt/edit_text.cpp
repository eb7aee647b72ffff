// Counting in an edit control's widget: Qt counts a line break as one position, the
// program as the two characters "\r\n"; a block that Qt wraps at the widget's width is
// several lines, laid out here when Qt has not laid it out yet. The program's writes to a
// log are held until it next waits, and shown then or when its window is painted at once.
#include <QLineEdit>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>

#include "platform/qt/edit_control.h"
#include "platform/qt/windows1252.h"

namespace {

int SizeOf(const QString& text)
{
    return static_cast<int>(text.size());
}

int IndexOfPosition(const QTextDocument* document, int position)
{
    return position + document->findBlock(position).blockNumber();
}

// The block whose first character has the last index not after index: block k's first
// character is at position p and index p + k.
int PositionOfIndex(const QTextDocument* document, int index)
{
    int low = 0;
    int high = document->blockCount() - 1;
    while (low < high) {
        int middle = (low + high + 1) / 2;
        if (document->findBlockByNumber(middle).position() + middle <= index)
            low = middle;
        else
            high = middle - 1;
    }
    QTextBlock block = document->findBlockByNumber(low);
    return block.position() + std::clamp(index - (block.position() + low), 0, block.length() - 1);
}

// Qt lays out what it paints and what sizes the scroll bar; every other block counts as
// one line until it is laid out. Afterwards the document's line numbers are exact.
void LayOutAll(QPlainTextEdit* text)
{
    auto* layout = qobject_cast<QPlainTextDocumentLayout*>(text->document()->documentLayout());
    for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next())
        layout->ensureBlockLayout(block);
}

// Without wrapping a block is one line, laid out or not, and its lines need no layout.
bool Wraps(const QPlainTextEdit* text)
{
    return text->lineWrapMode() != QPlainTextEdit::NoWrap;
}

EditLine LineOfWholeBlock(const QTextBlock& block)
{
    return EditLine{block.position() + block.blockNumber(), block.length() - 1};
}

EditLine LineOfBlock(const QTextBlock& block, int lineInBlock)
{
    QTextLine line = block.layout()->lineAt(lineInBlock);
    return EditLine{block.position() + block.blockNumber() + line.textStart(), line.textLength()};
}

} // namespace

// The program's writes to a log (a control without undo) between waits are held: one edit
// of its document, and the selection kept beside the widget. Qt then re-lays out the
// changed lines, resizes the view and moves its caret once, when the program next waits,
// instead of for every line; what is counted meanwhile is laid out as it is now.
class HeldEdit : public QObject {
public:
    explicit HeldEdit(QPlainTextEdit* widget) : QObject(widget), selection(widget->textCursor())
    {
        // Qt drops layouts (for a new width, at the end of an edit) only with one of these.
        QAbstractTextDocumentLayout* layout = widget->document()->documentLayout();
        connect(layout, &QAbstractTextDocumentLayout::update, this, [this] { allLaidOut = false; });
        connect(layout, &QAbstractTextDocumentLayout::documentSizeChanged, this, [this] { allLaidOut = false; });
    }
    QTextCursor selection; // follows the document's changes as the widget's own does
    int changes = 0;
    bool allLaidOut = false; // every block since it was last counted, each change laid out at once
};

namespace {

void HoldEdit(MultiLineText* text)
{
    if (text->document()->isUndoRedoEnabled() || text->held)
        return;
    text->held = new HeldEdit(text);
    QTextCursor(text->document()).beginEditBlock();
}

QTextCursor SelectionCursorOf(const MultiLineText* text)
{
    return text->held ? text->held->selection : text->textCursor();
}

bool SameSelection(const QTextCursor& one, const QTextCursor& other)
{
    return one.anchor() == other.anchor() && one.position() == other.position();
}

// The widget takes the held selection; the view stays, as the caret is shown when asked.
void ShowHeldSelection(MultiLineText* text)
{
    HeldEdit* held = text->held;
    if (!held || SameSelection(held->selection, text->textCursor()))
        return;
    int across = text->horizontalScrollBar()->value();
    int down = text->verticalScrollBar()->value();
    text->setTextCursor(held->selection);
    text->horizontalScrollBar()->setValue(across);
    text->verticalScrollBar()->setValue(down);
}

// Inside a held edit Qt keeps the old layout of a changed block until the edit ends; it is
// dropped here, so that counting lays the block out again from its new text. Once all is
// laid out for counting, a changed block is laid out at once and the rest need no look.
void ForgetChangedLayouts(QPlainTextEdit* text, const HeldEdit& held, int from, int to)
{
    QTextDocument* document = text->document();
    auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document->documentLayout());
    for (QTextBlock block = document->findBlock(from); block.isValid() && block.position() <= to; block = block.next()) {
        block.clearLayout();
        if (held.allLaidOut && Wraps(text))
            layout->ensureBlockLayout(block);
    }
}

void LayOutForCounting(MultiLineText* text)
{
    HeldEdit* held = text->held;
    if (held && held->allLaidOut)
        return;
    LayOutAll(text);
    if (held)
        held->allLaidOut = true;
}

// Qt frees the text that changes replaced only when an edit ends: a long run is held as
// edits of this many changes each, so that memory stays flat however long the run.
constexpr int ChangesInOneEdit = 1000;

void ReclaimAfterManyChanges(QPlainTextEdit* text, HeldEdit& held)
{
    if (++held.changes < ChangesInOneEdit)
        return;
    held.changes = 0;
    QTextCursor edit(text->document());
    edit.endEditBlock();
    edit.beginEditBlock();
}

constexpr char CaretToShow[] = "orlimoCaretToShow";

void ShowCaretIfAsked(MultiLineText* text)
{
    if (!text->property(CaretToShow).toBool())
        return;
    text->setProperty(CaretToShow, false);
    ShowHeldSelection(text);
    text->ensureCursorVisible();
}

void ShowHeldView(MultiLineText* text)
{
    EndHeldEdit(text);
    ShowCaretIfAsked(text);
    text->setUpdatesEnabled(true);
}

// A run of changes (a worksheet replayed, a line and its results) is shown when the program
// next waits, the caret then scrolled into view once: scrolling and repainting the view for
// every line would dominate.
void HoldViewUntilIdle(MultiLineText* text)
{
    HoldEdit(text);
    if (!text->updatesEnabled())
        return;
    text->setUpdatesEnabled(false);
    QTimer::singleShot(0, text, [text] { ShowHeldView(text); });
}

// Scrolls the caret into view after the change, or leaves the view where it was; the view
// kept is the one that the changes before asked for.
template <typename Change>
void ChangeTextCursor(MultiLineText* text, bool keepView, Change change)
{
    HoldViewUntilIdle(text);
    if (!keepView) {
        change();
        text->setProperty(CaretToShow, true);
        return;
    }
    ShowCaretIfAsked(text);
    int across = text->horizontalScrollBar()->value();
    int down = text->verticalScrollBar()->value();
    change();
    text->horizontalScrollBar()->setValue(across);
    text->verticalScrollBar()->setValue(down);
}

} // namespace

void EndHeldEdit(MultiLineText* text)
{
    if (!text->held)
        return;
    QTextCursor(text->document()).endEditBlock();
    ShowHeldSelection(text);
    delete text->held;
    text->held = nullptr;
}

void ShowHeldViewsWithin(QWidget* window)
{
    for (QPlainTextEdit* widget : window->findChildren<QPlainTextEdit*>())
        if (auto* text = dynamic_cast<MultiLineText*>(widget))
            ShowHeldView(text);
}

QByteArray TextOf(const EditWidget& edit)
{
    if (edit.line)
        return Windows1252FromText(edit.line->text());
    QByteArray text;
    text.reserve(LengthOf(edit));
    QString raw = edit.text->document()->toRawText();
    QStringView rest(raw);
    for (qsizetype end; (end = rest.indexOf(QChar::ParagraphSeparator)) >= 0; rest = rest.mid(end + 1)) {
        AppendWindows1252(&text, rest.first(end));
        text += "\r\n";
    }
    AppendWindows1252(&text, rest);
    return text;
}

int LengthOf(const EditWidget& edit)
{
    if (edit.line)
        return SizeOf(edit.line->text());
    const QTextDocument* document = edit.text->document();
    return document->characterCount() - 1 + document->blockCount() - 1;
}

int LineCountOf(const EditWidget& edit)
{
    if (edit.line)
        return 1;
    if (!Wraps(edit.text))
        return edit.text->document()->blockCount();
    LayOutForCounting(edit.text);
    return edit.text->document()->lineCount();
}

std::optional<EditLine> LineAt(const EditWidget& edit, int64_t line)
{
    if (line < 0 || line >= LineCountOf(edit))
        return std::nullopt;
    if (edit.line)
        return EditLine{0, SizeOf(edit.line->text())};
    if (!Wraps(edit.text))
        return LineOfWholeBlock(edit.text->document()->findBlockByNumber(static_cast<int>(line)));
    QTextBlock block = edit.text->document()->findBlockByLineNumber(static_cast<int>(line));
    return LineOfBlock(block, static_cast<int>(line) - block.firstLineNumber());
}

EditLine LineHolding(const EditWidget& edit, int index)
{
    if (edit.line)
        return EditLine{0, SizeOf(edit.line->text())};
    QTextDocument* document = edit.text->document();
    int position = PositionOfIndex(document, index);
    if (!Wraps(edit.text))
        return LineOfWholeBlock(document->findBlock(position));
    LayOutForCounting(edit.text);
    QTextBlock block = document->findBlock(position);
    return LineOfBlock(block, block.layout()->lineForTextPosition(position - block.position()).lineNumber());
}

int LineNumberOf(const EditWidget& edit, int index)
{
    if (edit.line)
        return 0;
    QTextDocument* document = edit.text->document();
    int position = PositionOfIndex(document, index);
    QTextBlock block = document->findBlock(position);
    if (!Wraps(edit.text))
        return block.blockNumber();
    LayOutForCounting(edit.text);
    return block.firstLineNumber() + block.layout()->lineForTextPosition(position - block.position()).lineNumber();
}

int IndexAt(const EditWidget& edit, QPoint point)
{
    if (edit.line)
        return edit.line->cursorPositionAt(point);
    QTextCursor at = edit.text->cursorForPosition(edit.text->viewport()->mapFrom(edit.text, point));
    return IndexOfPosition(edit.text->document(), at.position());
}

QPoint CaretPoint(const EditWidget& edit)
{
    if (edit.line)
        return edit.line->mapToGlobal(edit.line->inputMethodQuery(Qt::ImCursorRectangle).toRect().center());
    return edit.text->viewport()->mapToGlobal(edit.text->cursorRect().center());
}

QByteArray TextOfLine(const EditWidget& edit, const EditLine& line)
{
    if (edit.line)
        return Windows1252FromText(edit.line->text().mid(line.start, line.length));
    QTextDocument* document = edit.text->document();
    QTextBlock block = document->findBlock(PositionOfIndex(document, line.start));
    int offset = line.start - (block.position() + block.blockNumber());
    return Windows1252FromText(block.text().mid(offset, line.length));
}

int CaretOf(const EditWidget& edit)
{
    if (edit.line)
        return edit.line->cursorPosition();
    return IndexOfPosition(edit.text->document(), SelectionCursorOf(edit.text).position());
}

EditSelection SelectionOf(const EditWidget& edit)
{
    if (edit.line) {
        if (!edit.line->hasSelectedText())
            return {edit.line->cursorPosition(), edit.line->cursorPosition()};
        return {edit.line->selectionStart(), edit.line->selectionEnd()};
    }
    QTextCursor cursor = SelectionCursorOf(edit.text);
    const QTextDocument* document = edit.text->document();
    return {IndexOfPosition(document, cursor.selectionStart()), IndexOfPosition(document, cursor.selectionEnd())};
}

void Select(const EditWidget& edit, int start, int end, bool keepView)
{
    int length = LengthOf(edit);
    start = std::clamp(start, 0, length);
    end = end < 0 ? length : std::min(end, length);
    if (edit.line) {
        edit.line->setSelection(start, end - start);
        return;
    }
    QTextDocument* document = edit.text->document();
    QTextCursor cursor(document);
    cursor.setPosition(PositionOfIndex(document, start));
    cursor.setPosition(PositionOfIndex(document, end), QTextCursor::KeepAnchor);
    // Moving the widget's caret lays out its line; an append finds it at the end already.
    bool unchanged = SameSelection(SelectionCursorOf(edit.text), cursor);
    ChangeTextCursor(edit.text, keepView, [&] {
        if (unchanged)
            return;
        if (edit.text->held)
            edit.text->held->selection = cursor;
        else
            edit.text->setTextCursor(cursor);
    });
}

void ReplaceSelection(const EditWidget& edit, const QString& text, bool keepView)
{
    if (edit.line) {
        edit.line->insert(text);
        return;
    }
    // The control's own caret moves past the text inserted at it, as a copy of it does.
    ChangeTextCursor(edit.text, keepView, [&] {
        HeldEdit* held = edit.text->held;
        if (!held) {
            edit.text->textCursor().insertText(text);
            return;
        }
        int from = held->selection.selectionStart();
        held->selection.insertText(text);
        ForgetChangedLayouts(edit.text, *held, from, held->selection.position());
        ReclaimAfterManyChanges(edit.text, *held);
    });
}
