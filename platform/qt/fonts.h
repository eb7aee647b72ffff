// Fonts behind font handles, for the controls that take them.
#pragma once

#include <QFont>

#include "platform/gdi.h"

QFont QtFontOf(HFONT font);
// The stock fixed-pitch font of the desktop: what a control uses until it is given one.
HFONT StockFixedFont();
