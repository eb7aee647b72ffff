// Fonts behind font handles, for the controls that take them, and fonts as LOGFONTs.
#pragma once

#include <QFont>
#include <QWidget>

#include "platform/gdi.h"

QFont QtFontOf(HFONT font);
QFont QtFontOf(const LOGFONT& font);
// The font as Qt resolves it: its face, character height in pixels, weight and slant.
LOGFONT LogFontOf(const QFont& font);
// The stock fixed-pitch font of the desktop: what a control uses until it is given one.
HFONT StockFixedFont();
// The system font: the desktop's own font, in which dialogs and their controls are drawn.
HFONT StockSystemFont();
// The font a Button or Static control draws in, kept on its widget for its WM_GETFONT.
void SetControlFont(QWidget* widget, HFONT font);
HFONT ControlFontOf(const QWidget* widget);
