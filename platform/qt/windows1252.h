// Windows-1252 text, as the program holds it, to and from Qt's text.
#pragma once

#include <QByteArray>
#include <QString>

// Text is Windows-1252 inside the program; a character outside it becomes "?".
QString TextFromWindows1252(const QByteArray& text);
QByteArray Windows1252FromText(const QString& text);
// The same, appended to what `result` holds: no text of its own to make for each piece.
void AppendWindows1252(QByteArray* result, QStringView text);
// A title or a message box's text may carry a file name, which the file system keeps in
// UTF-8: text that is valid UTF-8 is read as UTF-8, any other as Windows-1252. The
// program's own words are ASCII, the same in both.
QString TextOfTitle(const QByteArray& text);
