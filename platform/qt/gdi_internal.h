// The icons as Qt icons, for the title bars of top-level windows and MDI children.
#pragma once

#include <QIcon>

#include "platform/gdi.h"

QIcon QtIconOf(HICON icon);
