// Device contexts on the widgets of windows: BeginPaint opens a QPainter inside the
// widget's paint event, GetDC only measures. Lines, text and icons draw with the context's
// font, pen and background mode; the icons come from the program's resources.
#include "platform/qt/gdi_internal.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>

#include "platform/gdi.h"
#include "platform/qt/fonts.h"
#include "platform/qt/icons.h"
#include "platform/qt/peers.h"
#include "platform/qt/windows1252.h"
#include "platform/resources.h"

struct IconObject {
    QImage picture;
    QIcon icon;
};

namespace {

struct Context {
    QPointer<QWidget> widget;
    std::unique_ptr<QPainter> painter;
    QColor background;
    HFONT font;
    int backgroundMode;
    QPoint position;
};

// A context handle is a number never given out twice, like a window handle.
std::map<uintptr_t, Context> Contexts;
uintptr_t LastContext = 0;
std::map<uintptr_t, IconObject> Icons;

Context* ContextOf(HDC dc)
{
    auto found = Contexts.find(reinterpret_cast<uintptr_t>(dc));
    return found == Contexts.end() ? nullptr : &found->second;
}

HDC OpenContext(QWidget* widget)
{
    Contexts[++LastContext] = Context{widget, nullptr, {}, StockFixedFont(), OPAQUE, {}};
    return reinterpret_cast<HDC>(LastContext);
}

void CloseContext(HDC dc)
{
    Contexts.erase(reinterpret_cast<uintptr_t>(dc));
}

// Qt paints a widget only during its paint event; elsewhere the context only measures.
std::unique_ptr<QPainter> PainterFor(QWidget* widget)
{
    if (!widget || !widget->testAttribute(Qt::WA_WState_InPaintEvent))
        return nullptr;
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(widget))
        return nullptr;
    painter->setPen(QPen(widget->palette().color(widget->foregroundRole()), 1));
    return painter;
}

// The platform leaves out a line's end point; Qt's one-pixel pen covers both ends, so the
// line stops at the pixel before the end.
void DrawLineWithoutEnd(QPainter& painter, QPoint from, QPoint to)
{
    QPoint delta = to - from;
    int steps = std::max(std::abs(delta.x()), std::abs(delta.y()));
    if (steps == 0)
        return;
    QPoint last = from + (QPointF(delta) * (steps - 1) / steps).toPoint();
    if (last == from)
        painter.drawPoint(from);
    else
        painter.drawLine(from, last);
}

QFontMetrics MetricsOf(const Context& context)
{
    return QFontMetrics(QtFontOf(context.font), context.widget.data());
}

} // namespace

HDC BeginPaint(HWND window, PAINTSTRUCT* paint)
{
    QWidget* widget = ContainerOf(window);
    HDC dc = OpenContext(widget);
    Context& context = *ContextOf(dc);
    context.painter = PainterFor(widget);
    if (context.painter)
        context.background = widget->palette().color(widget->backgroundRole());
    if (paint)
        *paint = PAINTSTRUCT{dc, TRUE, widget ? RECT{0, 0, widget->width(), widget->height()} : RECT{}};
    return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint)
{
    if (!paint || !ContextOf(paint->hdc))
        return FALSE;
    CloseContext(paint->hdc);
    return TRUE;
}

HDC GetDC(HWND window)
{
    return OpenContext(ContainerOf(window));
}

int ReleaseDC(HWND, HDC dc)
{
    if (!ContextOf(dc))
        return 0;
    CloseContext(dc);
    return 1;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    Context* context = ContextOf(dc);
    if (!context || !GetObject(object, 0, nullptr))
        return nullptr;
    return std::exchange(context->font, object);
}

int SetBkMode(HDC dc, int mode)
{
    Context* context = ContextOf(dc);
    if (!context || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    return std::exchange(context->backgroundMode, mode);
}

BOOL MoveTo(HDC dc, int x, int y)
{
    Context* context = ContextOf(dc);
    if (!context)
        return FALSE;
    context->position = QPoint(x, y);
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y)
{
    Context* context = ContextOf(dc);
    if (!context)
        return FALSE;
    QPoint from = std::exchange(context->position, QPoint(x, y));
    if (!context->painter)
        return FALSE;
    DrawLineWithoutEnd(*context->painter, from, context->position);
    return TRUE;
}

BOOL TextOut(HDC dc, int x, int y, const char* text, int count)
{
    Context* context = ContextOf(dc);
    if (!context || !context->painter || !text || count < 0)
        return FALSE;
    QString shown = TextFromWindows1252(QByteArray(text, count));
    QFontMetrics metrics = MetricsOf(*context);
    QPainter& painter = *context->painter;
    if (context->backgroundMode == OPAQUE)
        painter.fillRect(x, y, metrics.horizontalAdvance(shown), metrics.ascent() + metrics.descent(),
                         context->background);
    painter.setFont(QtFontOf(context->font));
    painter.drawText(x, y + metrics.ascent(), shown);
    return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon)
{
    Context* context = ContextOf(dc);
    if (!context || !context->painter || !icon)
        return FALSE;
    // At the screen's resolution: the picture itself, or the drawing where it would be enlarged.
    icon->icon.paint(context->painter.get(), QRect(QPoint(x, y), icon->picture.size()));
    return TRUE;
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics)
{
    Context* context = ContextOf(dc);
    if (!context || !metrics)
        return FALSE;
    QFont font = QtFontOf(context->font);
    QFontMetrics qt = MetricsOf(*context);
    int cell = qt.ascent() + qt.descent();
    // A fixed font's average width is its cell width.
    bool fixed = HasFixedPitch(qt);
    *metrics = TEXTMETRIC{
        cell,
        qt.ascent(),
        qt.descent(),
        std::max(0, cell - QFontInfo(font).pixelSize()),
        std::max(0, qt.leading()),
        fixed ? qt.horizontalAdvance(QLatin1Char('x')) : qt.averageCharWidth(),
        qt.maxWidth(),
        fixed ? BYTE{0} : TMPF_FIXED_PITCH,
    };
    return TRUE;
}

HICON LoadIcon(HINSTANCE, const char* name)
{
    // Only numbered icons exist: MAKEINTRESOURCE puts the number in the pointer.
    auto number = reinterpret_cast<uintptr_t>(name);
    if (auto found = Icons.find(number); found != Icons.end())
        return &found->second;
    const char* const* picture = number <= 0xFFFF ? FindIconPicture(static_cast<int>(number)) : nullptr;
    if (!picture)
        return nullptr;
    QImage image(picture);
    if (image.isNull())
        return nullptr;
    QIcon icon = IconOfPicture(image, FindIconDrawing(static_cast<int>(number)));
    return &Icons.emplace(number, IconObject{image, icon}).first->second;
}

QIcon QtIconOf(HICON icon)
{
    return icon ? icon->icon : QIcon();
}
