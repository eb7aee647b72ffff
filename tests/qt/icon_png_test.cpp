// The desktop's icons drawn at build time from icon 1: each PNG holds icon 1's pixels, each
// as a square at the larger sizes.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include "platform/resources.h"
#include "resources/resource_ids.h"

namespace {

TEST(DesktopIcons, EachPngIsIconOneAtItsSize)
{
    // Premultiplied, so that every transparent pixel compares the same.
    QImage icon = QImage(FindIconPicture(ApplicationIconResource));
    icon.convertTo(QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(icon.size(), QSize(32, 32));
    for (int size : {32, 64}) {
        SCOPED_TRACE(size);
        QString path = QString("%1/%2x%2/orlimo.png").arg(ICON_FOLDER).arg(size);
        QImage png(path, "PNG");
        ASSERT_FALSE(png.isNull()) << path.toStdString();
        EXPECT_EQ(png.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        EXPECT_TRUE(png.hasAlphaChannel());
    }
}

} // namespace
