// Icons that Qt asks for at the size it shows them: each size painted from the icon's
// drawing when first asked for, and kept.
#include "platform/qt/icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <map>

namespace {

QPixmap PixmapOfDrawing(std::span<const IconShape> drawing, int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / 32.0, side / 32.0);
    for (const IconShape& shape : drawing) {
        QColor colour = QColor::fromRgb(shape.rgb);
        QPointF from(shape.x1, shape.y1), to(shape.x2, shape.y2);
        if (shape.kind == IconShape::Box) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawRoundedRect(QRectF(from, to), shape.size, shape.size);
        } else {
            painter.setPen(QPen(colour, shape.size, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(from, to);
        }
    }
    return pixmap;
}

class PictureIconEngine : public QIconEngine {
public:
    PictureIconEngine(const QImage& iconPicture, std::span<const IconShape> iconDrawing)
        : picture(iconPicture), drawing(iconDrawing)
    {
    }

    QIconEngine* clone() const override { return new PictureIconEngine(*this); }

    // The sizes a desktop shows, which it takes as the icon's own (a window's icon for the
    // task bar is sent at each of them).
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}};
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        int side = std::max(1, std::min(size.width(), size.height()));
        QPixmap& kept = pixmaps[side];
        if (kept.isNull())
            kept = side == picture.width() ? QPixmap::fromImage(picture) : PixmapOfDrawing(drawing, side);
        return kept;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size() * painter->device()->devicePixelRatio(), mode, state));
    }

private:
    QImage picture;
    std::span<const IconShape> drawing;
    std::map<int, QPixmap> pixmaps;
};

} // namespace

QIcon IconOfPicture(const QImage& picture, std::span<const IconShape> drawing)
{
    return QIcon(new PictureIconEngine(picture, drawing));
}
