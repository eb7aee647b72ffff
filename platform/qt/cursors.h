// The cursors as Qt shapes, for the widgets of windows whose class names a cursor.
#pragma once

#include <QCursor>

#include "platform/gdi.h"

Qt::CursorShape QtCursorShapeOf(HCURSOR cursor);
