// Fonts behind font handles, for the controls that take them, and fonts as LOGFONTs.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QWidget>

#include "platform/gdi.h"

// Fontconfig calls some monospace faces with a few wide glyphs proportional, so the
// letters decide: a narrow and a wide one of the same width.
bool HasFixedPitch(const QFontMetrics& metrics);
QFont QtFontOf(HFONT font);
QFont QtFontOf(const LOGFONT& font);
// The font as Qt resolves it: its face, character height in pixels, weight and slant.
LOGFONT LogFontOf(const QFont& font);
// The stock fixed-pitch font of the desktop: what a control uses until it is given one.
// The desktop's fixed font when it is fixed-pitch; a theme may name a proportional one.
HFONT StockFixedFont();
// The system font: the desktop's own font, in which dialogs and their controls are drawn.
HFONT StockSystemFont();
// The font a Button or Static control draws in, kept on its widget for its WM_GETFONT.
void SetControlFont(QWidget* widget, HFONT font);
HFONT ControlFontOf(const QWidget* widget);
