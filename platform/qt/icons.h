// An icon of the program's resources as a Qt icon, at every size a screen asks for.
#pragma once

#include <QIcon>
#include <QImage>
#include <span>

#include "platform/resources.h"

// The picture at its own size, the drawing at any other, so that no size is the picture
// enlarged, whatever the screen's scale.
QIcon IconOfPicture(const QImage& picture, std::span<const IconShape> drawing);
