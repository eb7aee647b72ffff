// The text of an edit control's widget in the program's terms: Windows-1252 with "\r\n"
// (two characters) between lines, and in a wrapping control the lines as displayed.
// Shared by the control's messages and its text counting.
#pragma once

#include <QByteArray>
#include <QPlainTextEdit>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <optional>

class QLineEdit;
class QWidget;
class HeldEdit;

// The widget of a multi-line control. The program's writes to it since it last waited are
// held in an edit that is a child of the widget, so that it goes with it.
class MultiLineText : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

    HeldEdit* held = nullptr;
};

// Exactly one of the two is set: a single-line or a multi-line control.
struct EditWidget {
    QLineEdit* line;
    MultiLineText* text;
};

struct EditLine {
    int start;
    int length; // without the line break
};

struct EditSelection {
    int start; // never after end
    int end;
};

QByteArray TextOf(const EditWidget& edit);
int LengthOf(const EditWidget& edit);
// At least 1.
int LineCountOf(const EditWidget& edit);
// Line n as displayed, or none where it does not exist.
std::optional<EditLine> LineAt(const EditWidget& edit, int64_t line);
// The line that holds the character index; an index on a line break is its line's.
EditLine LineHolding(const EditWidget& edit, int index);
QByteArray TextOfLine(const EditWidget& edit, const EditLine& line);
// The line as displayed that holds the character index.
int LineNumberOf(const EditWidget& edit, int index);
// The index of the character nearest the point, in the widget's coordinates.
int IndexAt(const EditWidget& edit, QPoint point);
// The caret's place on the screen.
QPoint CaretPoint(const EditWidget& edit);
int CaretOf(const EditWidget& edit);
EditSelection SelectionOf(const EditWidget& edit);
// Selects from start to end, the caret at end; end -1 is the end of the text. With
// keepView the view stays where it was, otherwise the caret is scrolled into view.
void Select(const EditWidget& edit, int start, int end, bool keepView);
// Text in Qt's terms, "\n" for a line break.
void ReplaceSelection(const EditWidget& edit, const QString& text, bool keepView);
// Ends the edit that holds the program's writes to a log since it last waited, if any.
void EndHeldEdit(MultiLineText* text);
// The multi-line controls inside the window show now what they would show once the
// program waits: the writes held, the caret scrolled into view where asked.
void ShowHeldViewsWithin(QWidget* window);
