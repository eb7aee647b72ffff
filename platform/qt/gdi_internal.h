// The icons as Qt icons, for the title bars of top-level windows and MDI children and for
// the desktop's task bar: the picture and the drawing at the sizes a screen may need.
#pragma once

#include <QIcon>

#include "platform/gdi.h"

QIcon QtIconOf(HICON icon);
