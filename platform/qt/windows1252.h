// Windows-1252 text, as the program holds it, to and from Qt's text.
#pragma once

#include <QByteArray>
#include <QString>

// Text is Windows-1252 inside the program; a character outside it becomes "?".
QString TextFromWindows1252(const QByteArray& text);
QByteArray Windows1252FromText(const QString& text);
