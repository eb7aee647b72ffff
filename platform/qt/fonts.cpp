// Font handles: the stock fixed-pitch font of the desktop, the system font of dialogs and
// fonts made from a LOGFONT. A handle is a number never given out twice, so a deleted
// font's handle names nothing; a font that names nothing draws as the stock fixed font.
// The QFont is built when asked for.
#include "platform/qt/fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>

#include "platform/qt/windows1252.h"

namespace {

struct CreatedFont {
    LOGFONT log;
    int pixelSize;
};

std::map<uintptr_t, CreatedFont> Fonts;
constexpr uintptr_t StockHandle = 1;
constexpr uintptr_t SystemHandle = 2;
uintptr_t LastHandle = SystemHandle;

uintptr_t NumberOf(HGDIOBJ object) { return reinterpret_cast<uintptr_t>(object); }

// Qt's own fixed font where no theme names one: "monospace" at 9 points.
constexpr int PlainFixedPointSize = 9;

QFont SystemFixedFont()
{
    QFont desktop = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (HasFixedPitch(QFontMetrics(desktop)))
        return desktop;
    QFont plain(QStringLiteral("monospace"), PlainFixedPointSize);
    plain.setStyleHint(QFont::TypeWriter);
    return plain;
}

QString FaceOf(const LOGFONT& log)
{
    return TextFromWindows1252(QByteArray(log.lfFaceName, static_cast<int>(strnlen(log.lfFaceName, LF_FACESIZE - 1))));
}

QFont FontAtPixelSize(const LOGFONT& log, int pixelSize)
{
    QFont font(FaceOf(log));
    font.setFixedPitch(true);
    font.setPixelSize(pixelSize);
    font.setBold(log.lfWeight > FW_NORMAL);
    font.setItalic(log.lfItalic != 0);
    return font;
}

int CellOf(const LOGFONT& log, int pixelSize)
{
    QFontMetrics metrics(FontAtPixelSize(log, pixelSize));
    return metrics.ascent() + metrics.descent();
}

// A height may come from a settings file and be anything; a larger font is of no use on screen.
constexpr int LargestPixelSize = 1000;

// A negative height is the character height, a positive one the cell (ascent + descent):
// the largest size whose cell fits.
int PixelSizeOf(const LOGFONT& log)
{
    if (log.lfHeight == 0)
        return QFontInfo(SystemFixedFont()).pixelSize();
    if (log.lfHeight < 0)
        return static_cast<int>(std::min(-int64_t{log.lfHeight}, int64_t{LargestPixelSize}));
    int size = std::min(log.lfHeight, LargestPixelSize);
    while (size > 1 && CellOf(log, size) > log.lfHeight)
        --size;
    return size;
}

// Qt names a family that two foundries make "Family [foundry]"; the face is the family.
QString FaceOf(const QFontInfo& info)
{
    QString family = info.family();
    qsizetype foundry = family.lastIndexOf(QStringLiteral(" ["));
    return foundry > 0 && family.endsWith(u']') ? family.left(foundry) : family;
}

bool IsStock(HGDIOBJ object) { return NumberOf(object) == StockHandle || NumberOf(object) == SystemHandle; }

constexpr char ControlFontProperty[] = "orlimoFont";

} // namespace

bool HasFixedPitch(const QFontMetrics& metrics)
{
    return metrics.horizontalAdvance(QLatin1Char('i')) == metrics.horizontalAdvance(QLatin1Char('W'));
}

LOGFONT LogFontOf(const QFont& font)
{
    QFontInfo info(font);
    LOGFONT log{};
    log.lfHeight = -info.pixelSize();
    log.lfWeight = info.bold() ? FW_BOLD : FW_NORMAL;
    log.lfItalic = info.italic() ? 1 : 0;
    QByteArray face = Windows1252FromText(FaceOf(info)).left(LF_FACESIZE - 1);
    std::memcpy(log.lfFaceName, face.constData(), static_cast<size_t>(face.size()));
    return log;
}

QFont QtFontOf(const LOGFONT& log)
{
    return FontAtPixelSize(log, PixelSizeOf(log));
}

HFONT StockFixedFont() { return reinterpret_cast<HFONT>(StockHandle); }
HFONT StockSystemFont() { return reinterpret_cast<HFONT>(SystemHandle); }

void SetControlFont(QWidget* widget, HFONT font)
{
    widget->setProperty(ControlFontProperty, QVariant::fromValue(reinterpret_cast<quintptr>(font)));
    widget->setFont(QtFontOf(font));
}

HFONT ControlFontOf(const QWidget* widget)
{
    return reinterpret_cast<HFONT>(widget->property(ControlFontProperty).value<quintptr>());
}

QFont QtFontOf(HFONT font)
{
    if (NumberOf(font) == SystemHandle)
        return QApplication::font();
    auto found = Fonts.find(NumberOf(font));
    if (found == Fonts.end())
        return SystemFixedFont();
    return FontAtPixelSize(found->second.log, found->second.pixelSize);
}

HGDIOBJ GetStockObject(int object)
{
    return object == SYSTEM_FIXED_FONT ? StockFixedFont() : nullptr;
}

HFONT CreateFontIndirect(const LOGFONT* font)
{
    if (!font)
        return nullptr;
    LOGFONT log = *font;
    log.lfFaceName[LF_FACESIZE - 1] = '\0';
    Fonts[++LastHandle] = CreatedFont{log, PixelSizeOf(log)};
    return reinterpret_cast<HFONT>(LastHandle);
}

BOOL DeleteObject(HGDIOBJ object)
{
    if (IsStock(object))
        return TRUE;
    return Fonts.erase(NumberOf(object)) ? TRUE : FALSE;
}

int GetObject(HGDIOBJ object, int size, void* buffer)
{
    auto found = Fonts.find(NumberOf(object));
    if (!IsStock(object) && found == Fonts.end())
        return 0;
    if (!buffer)
        return static_cast<int>(sizeof(LOGFONT));
    LOGFONT log = IsStock(object) ? LogFontOf(QtFontOf(object)) : found->second.log;
    int copied = std::clamp(size, 0, static_cast<int>(sizeof log));
    std::memcpy(buffer, &log, static_cast<size_t>(copied));
    return copied;
}
