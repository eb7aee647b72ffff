// The program's icons at every size a screen asks for, and the desktop's icon files drawn from
// icon 1 at build time: the picture at its own size, elsewhere the drawing, which looks like
// the picture.
#include <gtest/gtest.h>

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/gdi.h"
#include "platform/qt/gdi_internal.h"
#include "platform/qt/icons.h"
#include "platform/resources.h"
#include "resources/resource_ids.h"

namespace {

constexpr unsigned IconNumbers[] = {ApplicationIconResource, CommandPaneIconResource, VariablesPaneIconResource};

QImage PictureOf(unsigned number)
{
    return QImage(FindIconPicture(static_cast<int>(number))).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage Premultiplied(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// How far an image of any size is from a 32 by 32 picture: shrunk to 32 by 32, the largest
// difference of one colour channel's mean over a block of 8 by 8 pixels (0 to 255).
int BlockDifference(const QImage& image, const QImage& picture)
{
    QImage shrunk = Premultiplied(image.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    QImage pixels = Premultiplied(picture);
    int largest = 0;
    for (int by = 0; by < 32; by += 8)
        for (int bx = 0; bx < 32; bx += 8) {
            int sums[2][4] = {};
            for (int y = by; y < by + 8; ++y)
                for (int x = bx; x < bx + 8; ++x) {
                    QRgb a = shrunk.pixel(x, y), b = pixels.pixel(x, y);
                    int values[2][4] = {{qRed(a), qGreen(a), qBlue(a), qAlpha(a)}, {qRed(b), qGreen(b), qBlue(b), qAlpha(b)}};
                    for (int i = 0; i < 2; ++i)
                        for (int c = 0; c < 4; ++c)
                            sums[i][c] += values[i][c];
                }
            for (int c = 0; c < 4; ++c)
                largest = std::max(largest, std::abs(sums[0][c] - sums[1][c]) / 64);
        }
    return largest;
}

// The mean difference of one colour channel between two images of one size (0 to 255).
double MeanDifference(const QImage& a, const QImage& b)
{
    QImage first = Premultiplied(a), second = Premultiplied(b);
    double sum = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) {
            QRgb p = first.pixel(x, y), q = second.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) +
                   std::abs(qAlpha(p) - qAlpha(q));
        }
    return sum / (4.0 * first.width() * first.height());
}

QIcon IconOf(unsigned number)
{
    return QtIconOf(LoadIcon(nullptr, MAKEINTRESOURCE(number)));
}

// The drawing looks like its own picture, and not like the others: a fault in the drawing's
// shapes shows in at least one block.
constexpr int LikenessLimit = 40;

// --- The icons in Qt ---------------------------------------------------------------------

struct ShownSize {
    int side;
    qreal scale; // the screen's device pixels per pixel
};

const ShownSize ShownSizes[] = {{16, 1}, {16, 2}, {24, 1}, {32, 1}, {32, 2}, {48, 1}, {48, 2}, {64, 2}, {128, 2}, {256, 1}};

TEST(ProgramIcons, EverySizeIsPaintedAtTheScreensResolutionNotEnlarged)
{
    for (unsigned number : IconNumbers) {
        QIcon icon = IconOf(number);
        for (const ShownSize& shown : ShownSizes) {
            SCOPED_TRACE(std::to_string(number) + " at " + std::to_string(shown.side) + " scale " + std::to_string(shown.scale));
            QPixmap pixmap = icon.pixmap(QSize(shown.side, shown.side), shown.scale);
            EXPECT_EQ(pixmap.size(), QSize(shown.side, shown.side) * shown.scale);
            EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(shown.side, shown.side));
        }
        // A window's icon goes to the desktop at each size it offers, up to 256.
        QList<QSize> offered = icon.availableSizes();
        EXPECT_TRUE(offered.contains(QSize(16, 16)));
        EXPECT_TRUE(offered.contains(QSize(256, 256)));
    }
}

TEST(ProgramIcons, AtItsOwnSizeTheIconIsItsPictureElsewhereItsDrawing)
{
    for (unsigned number : IconNumbers) {
        QIcon icon = IconOf(number);
        EXPECT_EQ(Premultiplied(icon.pixmap(32).toImage()), PictureOf(number)) << number;
        for (int side : {16, 48, 64, 128, 256}) {
            SCOPED_TRACE(std::to_string(number) + " at " + std::to_string(side));
            QImage drawn = icon.pixmap(side).toImage();
            for (unsigned other : IconNumbers) {
                int difference = BlockDifference(drawn, PictureOf(other));
                if (other == number)
                    EXPECT_LT(difference, LikenessLimit);
                else
                    EXPECT_GT(difference, LikenessLimit) << "looks like icon " << other;
            }
        }
    }
}

TEST(ProgramIcons, PaintedOnATwiceAsFineScreenTheIconIsDrawnAtTwiceItsSize)
{
    for (unsigned number : IconNumbers) {
        SCOPED_TRACE(number);
        QIcon icon = IconOf(number);
        QImage screen(64, 64, QImage::Format_ARGB32_Premultiplied);
        screen.fill(Qt::transparent);
        screen.setDevicePixelRatio(2);
        QPainter painter(&screen);
        icon.paint(&painter, QRect(0, 0, 32, 32));
        painter.end();
        screen.setDevicePixelRatio(1);
        EXPECT_EQ(screen, Premultiplied(icon.pixmap(64).toImage()));
    }
}

// --- The desktop's icon files ------------------------------------------------------------

QString IconFile(const QString& theme, const QString& name)
{
    return QString("%1/%2/%3").arg(ICON_FOLDER, theme, name);
}

TEST(DesktopIcons, EachPngIsIconOneAtItsSizeAsTheProgramShowsIt)
{
    QIcon icon = IconOf(ApplicationIconResource);
    for (int side : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(side);
        QString path = IconFile(QString("%1x%1").arg(side), "orlimo.png");
        QImage png(path, "PNG");
        ASSERT_FALSE(png.isNull()) << path.toStdString();
        ASSERT_EQ(png.size(), QSize(side, side));
        EXPECT_TRUE(png.hasAlphaChannel());
        if (side == 32) {
            EXPECT_EQ(Premultiplied(png), PictureOf(ApplicationIconResource));
            continue;
        }
        EXPECT_LT(BlockDifference(png, PictureOf(ApplicationIconResource)), LikenessLimit);
        // Drawn by the build's own painter, it agrees with Qt's where the edges are more than
        // a pixel's worth of the drawing (at 16 the two smooth its thinnest lines unlike).
        if (side >= 48) {
            EXPECT_LT(MeanDifference(png, icon.pixmap(side).toImage()), 4.0);
        }
    }
}

float NumberOf(const QXmlStreamAttributes& attributes, const char* name)
{
    return attributes.value(QString(name)).toFloat();
}

QString ColourOf(unsigned rgb)
{
    return QString("#%1").arg(rgb, 6, 16, QChar('0')).toUpper();
}

TEST(DesktopIcons, ScalableIconHoldsIconOnesDrawingShapeByShape)
{
    QFile file(IconFile("scalable", "orlimo.svg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    QXmlStreamReader svg(&file);
    ASSERT_TRUE(svg.readNextStartElement());
    EXPECT_EQ(svg.name(), QString("svg"));
    EXPECT_EQ(svg.namespaceUri(), QString("http://www.w3.org/2000/svg"));
    EXPECT_EQ(svg.attributes().value("viewBox"), QString("0 0 32 32"));
    std::span<const IconShape> drawing = FindIconDrawing(ApplicationIconResource);
    size_t at = 0;
    while (svg.readNextStartElement()) {
        ASSERT_LT(at, drawing.size());
        const IconShape& shape = drawing[at++];
        SCOPED_TRACE(at);
        QXmlStreamAttributes attributes = svg.attributes();
        if (shape.kind == IconShape::Box) {
            EXPECT_EQ(svg.name(), QString("rect"));
            EXPECT_FLOAT_EQ(NumberOf(attributes, "x"), shape.x1);
            EXPECT_FLOAT_EQ(NumberOf(attributes, "y"), shape.y1);
            EXPECT_NEAR(NumberOf(attributes, "width"), shape.x2 - shape.x1, 1e-4);
            EXPECT_NEAR(NumberOf(attributes, "height"), shape.y2 - shape.y1, 1e-4);
            EXPECT_FLOAT_EQ(NumberOf(attributes, "rx"), shape.size);
            EXPECT_EQ(attributes.value("fill"), ColourOf(shape.rgb));
        } else {
            EXPECT_EQ(svg.name(), QString("line"));
            EXPECT_FLOAT_EQ(NumberOf(attributes, "x1"), shape.x1);
            EXPECT_FLOAT_EQ(NumberOf(attributes, "y1"), shape.y1);
            EXPECT_FLOAT_EQ(NumberOf(attributes, "x2"), shape.x2);
            EXPECT_FLOAT_EQ(NumberOf(attributes, "y2"), shape.y2);
            EXPECT_FLOAT_EQ(NumberOf(attributes, "stroke-width"), shape.size);
            EXPECT_EQ(attributes.value("stroke"), ColourOf(shape.rgb));
            EXPECT_EQ(attributes.value("stroke-linecap"), QString("round"));
        }
        svg.skipCurrentElement();
    }
    EXPECT_FALSE(svg.hasError()) << svg.errorString().toStdString();
    EXPECT_EQ(at, drawing.size());
}

} // namespace
