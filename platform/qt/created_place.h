// Where a new window asked to be, from its CREATESTRUCT or MDICREATESTRUCT.
#pragma once

#include <QRect>
#include <algorithm>

#include "platform/user.h"

// A place or size that leaves the choice to the system.
inline bool IsDefault(int value)
{
    return value == CW_USEDEFAULT;
}

// The window system treats a negative size as none.
template <typename CreateStruct>
QRect PlaceAskedFor(const CreateStruct& create)
{
    return QRect(create.x, create.y, std::max(create.cx, 0), std::max(create.cy, 0));
}
