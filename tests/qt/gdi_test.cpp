// Fonts, device contexts, lines, text, icons and cursors of the presentation, offscreen.
// Painting tests draw through a window's WM_PAINT and read the grabbed widget's pixels.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QWidget>
#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/qt/fonts.h"
#include "platform/qt/peers.h"
#include "platform/qt/windows1252.h"
#include "platform/resources.h"
#include "resources/resource_ids.h"

namespace {

// Checks a GDI-style interface laid over Qt by setting what it reports and paints against what Qt
// itself gives. Font tests fill a LOGFONT, create a handle and read it back through GetObject,
// QtFontOf and the text metrics. Painting tests pass a callable to Paint, which stores it in the
// global Scene and grabs the widget; the grab reaches PaintedWindowProc, which runs the scene
// between BeginPaint and EndPaint. Scene is shared by the whole process, so it has to be empty
// again before the locals its callable refers to are gone.
LOGFONT MakeLogFont(const char* face, int height, int weight, BYTE italic)
{
    LOGFONT log{};
    log.lfHeight = height;
    log.lfWeight = weight;
    log.lfItalic = italic;
    // Copies at most LF_FACESIZE - 1 characters, so the last byte keeps the zero from the
    // initialisation above and the name is terminated even when the face is too long.
    std::strncpy(log.lfFaceName, face, LF_FACESIZE - 1);
    return log;
}

LOGFONT LogFontOf(HGDIOBJ font)
{
    LOGFONT log{};
    // GetObject returns the number of bytes it filled in. On a mismatch the test is marked failed
    // but goes on with whatever the structure holds, because a function that returns a value
    // cannot use ASSERT.
    EXPECT_EQ(GetObject(font, sizeof log, &log), static_cast<int>(sizeof log));
    return log;
}

// Takes a fresh context for each measurement and releases it again, so a font selected here cannot
// affect a later one. A null window measures without reference to any window.
TEXTMETRIC MetricsWith(HWND window, HFONT font)
{
    HDC dc = GetDC(window);
    SelectObject(dc, font);
    TEXTMETRIC metrics{};
    EXPECT_TRUE(GetTextMetrics(dc, &metrics));
    ReleaseDC(window, dc);
    return metrics;
}

// This is the font as requested. The desktop may resolve it to another face or size, which is why
// the tests wrap it in QFontInfo before comparing.
QFont StockQtFont() { return QFontDatabase::systemFont(QFontDatabase::FixedFont); }

// --- Fonts -------------------------------------------------------------------------------

TEST(GdiFonts, StockFixedFontReportsTheDesktopsResolvedFace)
{
    HGDIOBJ stock = GetStockObject(SYSTEM_FIXED_FONT);
    ASSERT_EQ(stock, StockFixedFont());
    QFontInfo desktop(StockQtFont());
    LOGFONT log = LogFontOf(stock);
    EXPECT_EQ(TextFromWindows1252(log.lfFaceName), desktop.family());
    // A negative lfHeight gives the character size without internal leading, which corresponds to
    // Qt's pixel size: a font of 16 pixels is reported as -16.
    EXPECT_EQ(log.lfHeight, -desktop.pixelSize());
    EXPECT_EQ(log.lfWeight, desktop.bold() ? 700 : 400);
    EXPECT_EQ(log.lfItalic != 0, desktop.italic());
    EXPECT_EQ(GetStockObject(SYSTEM_FIXED_FONT + 1), nullptr);
    // What the font dialog opens on and gives back: a copy of the stock font.
    HFONT copy = CreateFontIndirect(&log);
    QFontInfo copied(QtFontOf(copy));
    EXPECT_EQ(copied.family(), desktop.family());
    EXPECT_EQ(copied.pixelSize(), desktop.pixelSize());
    EXPECT_EQ(copied.bold(), desktop.bold());
    DeleteObject(copy);
}

// The expected boldness is a field of its own because weight is a number and Qt's bold() is a yes
// or no derived from it.
struct FontCase {
    const char* face;
    int height;
    int weight;
    BYTE italic;
    bool bold;
};

// The weights sit on both sides of the step to bold: 0 and 400 must give a plain font, 500 and 700
// a bold one.
const FontCase kFontCases[] = {
    {"DejaVu Sans Mono", -20, 700, 1, true},
    {"Noto Mono", -11, 400, 0, false},
    {"Abcdefghijklmnopqrstuvwxyz01234", -14, 700, 0, true}, // the longest face there is room for
    {"DejaVu Sans Mono", -13, 500, 0, true},
    {"DejaVu Sans Mono", -16, 0, 1, false},
};

TEST(GdiFonts, CreatedFontGivesBackItsLogFontAndDrawsAsItSays)
{
    for (const FontCase& c : kFontCases) {
        SCOPED_TRACE(c.face + std::string(" ") + std::to_string(c.height));
        LOGFONT made = MakeLogFont(c.face, c.height, c.weight, c.italic);
        HFONT font = CreateFontIndirect(&made);
        ASSERT_NE(font, nullptr);
        LOGFONT back = LogFontOf(font);
        // Comparing the whole structure also covers the fields that MakeLogFont leaves at zero, so
        // none may be filled in or normalised on the way.
        EXPECT_EQ(std::memcmp(&back, &made, sizeof made), 0);
        EXPECT_STREQ(back.lfFaceName, c.face);
        QFont qt = QtFontOf(font);
        EXPECT_EQ(qt.family(), QString::fromLatin1(c.face));
        // The sign is dropped for drawing: a height of -20 has to become a pixel size of 20.
        EXPECT_EQ(qt.pixelSize(), -c.height);
        EXPECT_EQ(qt.bold(), c.bold);
        EXPECT_EQ(qt.italic(), c.italic != 0);
        DeleteObject(font);
    }
}

TEST(GdiFonts, FaceWithoutRoomForItsEndIsCutToThirtyOneCharacters)
{
    LOGFONT made = MakeLogFont("", -12, 400, 0);
    // Fills the array to its last byte and so overwrites the terminator. Reading the name as a
    // string before it is cut would run past the array.
    std::memset(made.lfFaceName, 'F', LF_FACESIZE);
    HFONT font = CreateFontIndirect(&made);
    EXPECT_EQ(std::string(LogFontOf(font).lfFaceName), std::string(LF_FACESIZE - 1, 'F'));
    DeleteObject(font);
}

TEST(GdiFonts, ZeroHeightTakesTheStockFontsSize)
{
    LOGFONT made = MakeLogFont("DejaVu Sans Mono", 0, 400, 0);
    HFONT font = CreateFontIndirect(&made);
    // Zero means a default size, so only the font that draws gets a real size; the LOGFONT handed
    // back below still says 0.
    EXPECT_EQ(QtFontOf(font).pixelSize(), QFontInfo(StockQtFont()).pixelSize());
    EXPECT_EQ(LogFontOf(font).lfHeight, 0);
    DeleteObject(font);
}

// A positive height counts the whole cell, internal leading included, so it cannot be used
// directly as a pixel size. The test brackets the answer: the chosen size must fit and the next
// one must not. If a cell of 24 gave size 20, the second font would be requested as -21 and would
// have to measure more than 24.
TEST(GdiFonts, PositiveHeightIsTheLargestCellThatFits)
{
    for (int cell : {9, 15, 24, 40}) {
        SCOPED_TRACE(cell);
        LOGFONT made = MakeLogFont("DejaVu Sans Mono", cell, 400, 0);
        HFONT font = CreateFontIndirect(&made);
        int size = QtFontOf(font).pixelSize();
        LOGFONT larger = MakeLogFont("DejaVu Sans Mono", -(size + 1), 400, 0);
        HFONT next = CreateFontIndirect(&larger);
        EXPECT_LE(MetricsWith(nullptr, font).tmHeight, cell);
        EXPECT_GT(MetricsWith(nullptr, next).tmHeight, cell);
        DeleteObject(font);
        DeleteObject(next);
    }
}

TEST(GdiFonts, AbsurdHeightsGiveALargestFontAndRoundTrip)
{
    // INT_MIN has no positive counterpart in an int, so turning the height into a size by plain
    // negation would overflow. The other values are representable but far too large to draw.
    for (int height : {INT_MIN, -5000000, 2000000000, INT_MAX}) {
        SCOPED_TRACE(height);
        LOGFONT made = MakeLogFont("DejaVu Sans Mono", height, 400, 0);
        HFONT font = CreateFontIndirect(&made);
        int size = QtFontOf(font).pixelSize();
        // The drawing size must be limited to between 101 and 1000 pixels, while the handle still
        // reports the height that was asked for.
        EXPECT_GT(size, 100);
        EXPECT_LE(size, 1000);
        EXPECT_EQ(LogFontOf(font).lfHeight, height);
        DeleteObject(font);
    }
}

TEST(GdiFonts, MissingFaceFallsBackToAFixedPitchFont)
{
    LOGFONT made = MakeLogFont("No Such Face Anywhere", -14, 400, 0);
    HFONT font = CreateFontIndirect(&made);
    QFontMetrics metrics(QtFontOf(font));
    // A narrow and a wide letter advance equally only in a fixed-pitch font, so this holds
    // whichever face the desktop substitutes.
    EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char('i')), metrics.horizontalAdvance(QLatin1Char('W')));
    DeleteObject(font);
}

TEST(GdiFonts, DeletingTheStockFontLeavesItUsable)
{
    HGDIOBJ stock = GetStockObject(SYSTEM_FIXED_FONT);
    // Measured before the delete, so the last check can show that the handle still selects the
    // same font and not merely some font.
    TEXTMETRIC before = MetricsWith(nullptr, stock);
    // Deleting a stock object reports success but has no effect, so callers may delete whatever
    // font they hold without knowing where it came from.
    EXPECT_TRUE(DeleteObject(stock));
    EXPECT_EQ(GetStockObject(SYSTEM_FIXED_FONT), stock);
    EXPECT_EQ(LogFontOf(stock).lfHeight, -QFontInfo(StockQtFont()).pixelSize());
    EXPECT_EQ(MetricsWith(nullptr, stock).tmHeight, before.tmHeight);
}

TEST(GdiFonts, DeletedFontHandleNamesNoFontAgain)
{
    LOGFONT big = MakeLogFont("DejaVu Sans Mono", -30, 700, 0);
    HFONT font = CreateFontIndirect(&big);
    HDC dc = GetDC(nullptr);
    // Selected before it is deleted, so that the context is left holding a handle that no longer
    // names a font.
    SelectObject(dc, font);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_FALSE(DeleteObject(font));
    EXPECT_EQ(GetObject(font, sizeof big, &big), 0);
    // A context still holding the deleted font measures with the stock font.
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    EXPECT_EQ(metrics.tmHeight, MetricsWith(nullptr, StockFixedFont()).tmHeight);
    ReleaseDC(nullptr, dc);
    // Created right after the delete, when a freed address is most likely to be handed out again.
    // A reused handle value would make the old handle silently name the new font.
    HFONT another = CreateFontIndirect(&big);
    EXPECT_NE(another, font);
    EXPECT_EQ(GetObject(font, sizeof big, &big), 0);
    DeleteObject(another);
}

// --- Windows and their contexts ----------------------------------------------------------

constexpr char kClassName[] = "GdiTestWindow";
// The size of the client area. The line and paint tests use it as the exact right and bottom edge.
constexpr int kWidth = 120;
constexpr int kHeight = 60;

// What the next WM_PAINT draws. When it is empty, painting is left to DefWindowProc.
std::function<void(HDC, const PAINTSTRUCT&)> Scene;

LRESULT CALLBACK PaintedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Paints that happen while no scene is set, such as those showing the window may cause, take
    // the default path and cannot call an empty function.
    if (message != WM_PAINT || !Scene)
        return DefWindowProc(window, message, wParam, lParam);
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    Scene(dc, paint);
    EXPECT_TRUE(EndPaint(window, &paint));
    return 0;
}

class GdiWindow : public testing::Test {
protected:
    // Runs once for the whole suite, as the windows of its tests all share one class.
    static void SetUpTestSuite()
    {
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = PaintedWindowProc;
        windowClass.lpszClassName = kClassName;
        RegisterClass(&windowClass);
    }

    void SetUp() override
    {
        window = CreateWindow(kClassName, "", 0, 0, 0, kWidth, kHeight, nullptr, 0, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        widget = ContainerOf(window); // the client area of the top-level window
        ASSERT_NE(widget, nullptr);
        // Has to come before show(): the widget then counts as visible and is laid out without
        // appearing on the desktop.
        WidgetOf(window)->setAttribute(Qt::WA_DontShowOnScreen);
        WidgetOf(window)->show();
        // The size given to CreateWindow is that of the outer window. Sizing the client area after
        // show() makes it exactly 120 by 60, which the pixel positions below depend on.
        widget->resize(kWidth, kHeight);
    }

    void TearDown() override
    {
        // Cleared before the window is destroyed, since a scene set directly by a test refers to
        // locals that no longer exist by now.
        Scene = nullptr;
        DestroyWindow(window);
    }

    // The grab renders synchronously, so the scene has finished when this returns and may capture
    // the caller's locals by reference.
    QImage Paint(std::function<void(HDC, const PAINTSTRUCT&)> scene)
    {
        Scene = std::move(scene);
        // RGB32 pixels read back with full alpha, as the values of Ink() and Paper() do, so the
        // two can be compared directly.
        QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
        Scene = nullptr;
        return image;
    }

    // Both colours come from the widget's palette, which keeps the pixel checks independent of the
    // desktop's theme.
    QRgb Ink() const { return widget->palette().color(widget->foregroundRole()).rgb(); }
    QRgb Paper() const { return widget->palette().color(widget->backgroundRole()).rgb(); }

    HWND window = nullptr;
    QWidget* widget = nullptr;
};

TEST_F(GdiWindow, ContextFromGetDcSwapsFontsAndModesAndEndsAtRelease)
{
    LOGFONT made = MakeLogFont("DejaVu Sans Mono", -20, 400, 0);
    HFONT font = CreateFontIndirect(&made);
    HDC dc = GetDC(window);
    // SelectObject returns the font it replaces, which shows that a new context starts out with
    // the stock font.
    EXPECT_EQ(SelectObject(dc, font), StockFixedFont());
    // Selecting null fails and changes nothing: the next call still gets the created font back as
    // the previous one.
    EXPECT_EQ(SelectObject(dc, nullptr), nullptr);
    EXPECT_EQ(SelectObject(dc, StockFixedFont()), font);
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    // An unknown mode returns 0 and leaves the old one in force, as the TRANSPARENT returned by
    // the next line proves.
    EXPECT_EQ(SetBkMode(dc, 7), 0);
    EXPECT_EQ(SetBkMode(dc, OPAQUE), TRANSPARENT);
    // Outside a paint event a context measures but does not draw.
    EXPECT_TRUE(MoveTo(dc, 0, 0));
    EXPECT_FALSE(LineTo(dc, 10, 0));
    EXPECT_FALSE(TextOut(dc, 0, 0, "x", 1));
    EXPECT_EQ(ReleaseDC(window, dc), 1);
    // The first release ends the handle, so a second one returns 0 and the calls after it must
    // fail instead of reaching a context that is gone.
    EXPECT_EQ(ReleaseDC(window, dc), 0);
    TEXTMETRIC metrics{};
    EXPECT_FALSE(GetTextMetrics(dc, &metrics));
    EXPECT_EQ(SelectObject(dc, font), nullptr);
    DeleteObject(font);
}

TEST_F(GdiWindow, TextMetricsFollowTheSelectedFont)
{
    LOGFONT large = MakeLogFont("DejaVu Sans Mono", -24, 700, 0);
    LOGFONT small = MakeLogFont("Noto Mono", -10, 400, 1);
    HFONT fonts[] = {StockFixedFont(), CreateFontIndirect(&large), CreateFontIndirect(&small)};
    for (HFONT font : fonts) {
        QFont qt = QtFontOf(font);
        SCOPED_TRACE(qt.family().toStdString());
        // Measured for the same widget the context belongs to, so that both sides use one
        // resolution.
        QFontMetrics expected(qt, widget);
        TEXTMETRIC metrics = MetricsWith(window, font);
        EXPECT_EQ(metrics.tmAscent, expected.ascent());
        EXPECT_EQ(metrics.tmDescent, expected.descent());
        EXPECT_EQ(metrics.tmHeight, metrics.tmAscent + metrics.tmDescent);
        // Internal leading is the part of the cell beyond the pixel size: a cell 28 high for a 24
        // pixel font leaves 4.
        EXPECT_EQ(metrics.tmInternalLeading, metrics.tmHeight - QFontInfo(qt).pixelSize());
        // Qt can report a negative leading for some fonts; the metrics must then say 0.
        EXPECT_EQ(metrics.tmExternalLeading, std::max(0, expected.leading()));
        EXPECT_EQ(metrics.tmAveCharWidth, expected.horizontalAdvance(QLatin1Char('x')));
        EXPECT_EQ(metrics.tmMaxCharWidth, expected.maxWidth());
    }
    // Compares two clearly different fonts with each other, which would catch a measurement that
    // ignores the selected font.
    EXPECT_GT(MetricsWith(window, fonts[1]).tmHeight, MetricsWith(window, fonts[2]).tmHeight);
    EXPECT_GT(MetricsWith(window, fonts[1]).tmAveCharWidth, MetricsWith(window, fonts[2]).tmAveCharWidth);
    DeleteObject(fonts[1]);
    DeleteObject(fonts[2]);
}

TEST_F(GdiWindow, TextMetricsTellAFontWhoseCharactersDifferInWidth)
{
    struct {
        const char* face;
        // The flag works against its name: TMPF_FIXED_PITCH is set for a font of varying width and
        // clear for a fixed-pitch one. Hence 0 for the Mono face.
        BYTE pitch;
    } const cases[] = {{"DejaVu Sans Mono", 0}, {"DejaVu Sans", TMPF_FIXED_PITCH}, {"DejaVu Serif", TMPF_FIXED_PITCH}};
    for (const auto& c : cases) {
        LOGFONT log = MakeLogFont(c.face, -14, 400, 0);
        HFONT font = CreateFontIndirect(&log);
        EXPECT_EQ(MetricsWith(window, font).tmPitchAndFamily & TMPF_FIXED_PITCH, c.pitch) << c.face;
        DeleteObject(font);
    }
    EXPECT_EQ(MetricsWith(window, StockFixedFont()).tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
}

TEST_F(GdiWindow, PaintStructCoversTheWholeWidget)
{
    PAINTSTRUCT seen{};
    HDC dc = nullptr;
    Paint([&](HDC paintDc, const PAINTSTRUCT& paint) {
        dc = paintDc;
        // Copied out because the structure passed in is a local of the window procedure.
        seen = paint;
    });
    EXPECT_EQ(seen.hdc, dc);
    EXPECT_TRUE(seen.fErase);
    EXPECT_EQ(seen.rcPaint.left, 0);
    EXPECT_EQ(seen.rcPaint.top, 0);
    EXPECT_EQ(seen.rcPaint.right, kWidth);
    EXPECT_EQ(seen.rcPaint.bottom, kHeight);
}

TEST_F(GdiWindow, PaintMessageSentOutsideAPaintEventDrawsNothing)
{
    // Starts as TRUE so the test also fails if the scene is never run.
    BOOL drew = TRUE;
    // Set directly and not through Paint, because a grab would start the very paint event this
    // test must do without.
    Scene = [&](HDC dc, const PAINTSTRUCT&) {
        MoveTo(dc, 0, 0);
        drew = LineTo(dc, 10, 10);
    };
    SendMessage(window, WM_PAINT, 0, 0);
    EXPECT_FALSE(drew);
}

// The two points must share a row, a column or an exact diagonal; otherwise the pixel walk in the
// test would step past the end point and not stop.
struct LineCase {
    QPoint from, to;
};

const LineCase kLineCases[] = {
    {{0, 40}, {kWidth, 40}}, // the separator line across the whole width
    {{10, 5}, {30, 5}},
    {{30, 8}, {10, 8}},
    {{50, 2}, {50, 20}},
    {{60, 20}, {60, 2}},
    {{5, 50}, {6, 50}},
    {{70, 10}, {80, 20}},
    {{100, 30}, {90, 20}},
};

TEST_F(GdiWindow, LineDrawsOnePixelWideWithoutItsEndPoint)
{
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(testing::Message() << c.from.x() << "," << c.from.y() << " to " << c.to.x() << "," << c.to.y());
        QImage image = Paint([&](HDC dc, const PAINTSTRUCT&) {
            MoveTo(dc, c.from.x(), c.from.y());
            LineTo(dc, c.to.x(), c.to.y());
        });
        // One pixel towards the end point, as the sign of the difference on each axis. From
        // (100,30) to (90,20) it is (-1,-1), which takes ten steps.
        QPoint step((c.to.x() > c.from.x()) - (c.to.x() < c.from.x()), (c.to.y() > c.from.y()) - (c.to.y() < c.from.y()));
        // The step turned by a quarter: (1,0) becomes (0,-1), the pixel above, and (1,1) becomes
        // (1,-1). Finding paper there shows that the line is no wider than one pixel.
        QPoint side(step.y(), -step.x());
        for (QPoint at = c.from; at != c.to; at += step) {
            ASSERT_EQ(image.pixel(at), Ink()) << at.x() << "," << at.y();
            ASSERT_EQ(image.pixel(at + side), Paper()) << at.x() << "," << at.y();
        }
        // The line across the whole width ends at x = 120, one past the last column, where there
        // is no pixel to read.
        if (image.rect().contains(c.to)) {
            EXPECT_EQ(image.pixel(c.to), Paper());
        }
    }
}

// Unites a one-pixel rectangle for each pixel that is not paper, so an untouched image yields an
// empty QRect. The right and bottom of the result are the last inked column and row, not one past
// them.
QRect InkBounds(const QImage& image, QRgb paper)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != paper)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

TEST_F(GdiWindow, TextSitsInTheCellBelowAndRightOfItsPoint)
{
    LOGFONT made = MakeLogFont("DejaVu Sans Mono", -16, 400, 0);
    HFONT font = CreateFontIndirect(&made);
    const HFONT fonts[] = {StockFixedFont(), font};
    for (HFONT selected : fonts) {
        TEXTMETRIC metrics = MetricsWith(window, selected);
        QImage image = Paint([&](HDC dc, const PAINTSTRUCT&) {
            SelectObject(dc, selected);
            SetBkMode(dc, TRANSPARENT);
            TextOut(dc, 1, 20, "#|", 2);
        });
        QRect ink = InkBounds(image, Paper());
        SCOPED_TRACE(testing::Message() << "ink " << ink.left() << "," << ink.top() << " to " << ink.right() << ","
                                        << ink.bottom());
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GE(ink.left(), 1);
        EXPECT_GE(ink.top(), 20);
        // Two characters fill two average widths because both fonts are fixed-pitch. The bound is
        // the first column after the cell, hence less than.
        EXPECT_LT(ink.right(), 1 + 2 * metrics.tmAveCharWidth);
        EXPECT_LT(ink.bottom(), 20 + metrics.tmHeight);
        // "|" reaches from near the ascent to the descent: the text is not drawn on y as a baseline.
        EXPECT_GT(ink.bottom(), 20 + metrics.tmAscent);
    }
    DeleteObject(font);
}

TEST_F(GdiWindow, OpaqueTextCoversWhatLayUnderItsCell)
{
    const struct {
        int mode;
        bool lineShows;
    } cases[] = {{OPAQUE, false}, {TRANSPARENT, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        QImage image = Paint([&](HDC dc, const PAINTSTRUCT&) {
            MoveTo(dc, 0, 12);
            // Row 12 lies two rows below the top of the text drawn at y = 10, so the line passes
            // through the cell but above the dots.
            LineTo(dc, kWidth, 12);
            SetBkMode(dc, c.mode);
            TextOut(dc, 20, 10, "...", 3); // dots stay clear of the cell's top rows
        });
        // (22,12) lies inside the text cell and (10,12) to the left of it. The second check shows
        // that the line was really drawn in both modes.
        EXPECT_EQ(image.pixel(22, 12) == Ink(), c.lineShows);
        EXPECT_EQ(image.pixel(10, 12), Ink());
    }
}

TEST_F(GdiWindow, TextIsWindows1252AndEndsAtItsCount)
{
    // The first text has bytes that Latin-1 would show differently, such as 0x80 for the euro
    // sign. The last has a count shorter than its string, so the count and not the terminator must
    // end it.
    const struct {
        const char* text;
        int count;
        const char16_t* shown;
    } cases[] = {
        {"\x80 \xE9\x9C", 4, u"\u20AC \u00E9\u0153"},
        {"1 + 2", 5, u"1 + 2"},
        {"ab", 1, u"a"},
    };
    QFont stock = QtFontOf(StockFixedFont());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QImage image = Paint([&](HDC dc, const PAINTSTRUCT&) { TextOut(dc, 3, 4, c.text, c.count); });
        QImage expected(image.size(), QImage::Format_RGB32);
        expected.fill(Paper());
        QPainter painter(&expected);
        painter.setFont(stock);
        painter.setPen(QColor(Ink()));
        // drawText places the baseline while TextOut places the top of the cell, so the ascent is
        // added to y = 4 to make both images line up.
        painter.drawText(3, 4 + QFontMetrics(stock, widget).ascent(), QString::fromUtf16(c.shown));
        // Painting has to be finished before the image is compared.
        painter.end();
        EXPECT_EQ(image, expected);
    }
}

// --- Icons -------------------------------------------------------------------------------

TEST(GdiIcons, ProgramIconsAre32By32InAtMost16Colours)
{
    // Keeps the pictures already seen, so each new one is compared with those before it and no two
    // numbers may share a picture.
    std::vector<QImage> pictures;
    for (unsigned number : {ApplicationIconResource, CommandPaneIconResource, VariablesPaneIconResource}) {
        SCOPED_TRACE(number);
        const char* const* picture = FindIconPicture(number);
        ASSERT_NE(picture, nullptr);
        QImage image(picture);
        ASSERT_EQ(image.size(), QSize(32, 32));
        QSet<QRgb> colours;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                colours.insert(image.pixel(x, y));
        // A transparent pixel counts as one more colour here. The lower bound rules out a picture
        // that is blank or has just two colours.
        EXPECT_LE(colours.size(), 16);
        EXPECT_GT(colours.size(), 2);
        HICON icon = LoadIcon(nullptr, MAKEINTRESOURCE(number));
        EXPECT_NE(icon, nullptr);
        // Loading the same number again must return the same handle and not build a second icon.
        EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(number)), icon);
        for (const QImage& other : pictures)
            EXPECT_NE(image, other);
        pictures.push_back(image);
    }
}

TEST(GdiIcons, UnknownIconsLoadAsNone)
{
    for (int number : {0, 3, 5, 32512}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(FindIconPicture(number), nullptr);
        // The picture, the drawing and the loaded icon must agree that a number is unknown, each
        // in its own way: null, empty and null.
        EXPECT_TRUE(FindIconDrawing(number).empty());
        EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(number)), nullptr);
    }
    EXPECT_EQ(LoadIcon(nullptr, "Orlimo"), nullptr);
}

TEST_F(GdiWindow, IconDrawsItsPixelsAtItsPoint)
{
    for (unsigned number : {ApplicationIconResource, CommandPaneIconResource, VariablesPaneIconResource}) {
        SCOPED_TRACE(number);
        HICON icon = LoadIcon(nullptr, MAKEINTRESOURCE(number));
        QImage image = Paint([&](HDC dc, const PAINTSTRUCT&) { EXPECT_TRUE(DrawIcon(dc, 7, 9, icon)); });
        QImage picture = QImage(FindIconPicture(number)).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Transparent pixels of the picture must let the paper through; the others are
                // forced to full alpha, which is how the grabbed image reports them.
                QRgb expected = qAlpha(picture.pixel(x, y)) ? picture.pixel(x, y) | 0xFF000000 : Paper();
                ASSERT_EQ(image.pixel(7 + x, 9 + y), expected) << x << "," << y;
            }
        // The pixels just left of and just above (7,9) stay paper, so the icon is not drawn one
        // pixel too early on either axis.
        EXPECT_EQ(image.pixel(6, 9), Paper());
        EXPECT_EQ(image.pixel(7, 8), Paper());
    }
}

// --- Cursors -----------------------------------------------------------------------------

TEST(GdiCursors, EachSystemCursorHasOneHandle)
{
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    HCURSOR beam = LoadCursor(nullptr, IDC_IBEAM);
    HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
    EXPECT_NE(arrow, nullptr);
    EXPECT_NE(beam, nullptr);
    EXPECT_NE(wait, nullptr);
    EXPECT_NE(arrow, beam);
    EXPECT_NE(beam, wait);
    EXPECT_NE(arrow, wait);
    // A repeated load gives the same handle, so callers can compare cursors by handle.
    EXPECT_EQ(LoadCursor(nullptr, IDC_WAIT), wait);
    EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(1)), nullptr);
}

TEST(GdiCursors, WaitCursorShowsOverTheApplicationUntilAnotherIsSet)
{
    const struct {
        // These names are resource numbers carried in a pointer and not readable strings, so the
        // trace below prints only how many there are.
        std::vector<const char*> sequence;
        bool waiting;
    } cases[] = {
        {{IDC_WAIT}, true},
        {{IDC_WAIT, IDC_ARROW}, false},
        {{IDC_WAIT, IDC_WAIT, IDC_ARROW}, false},
        {{IDC_WAIT, IDC_IBEAM}, false},
        {{IDC_ARROW, IDC_WAIT}, true},
        {{IDC_ARROW}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sequence.size());
        // Forgets the cursor left by the previous case, so the first SetCursor of the sequence
        // returns null as expected.
        SetCursor(nullptr);
        HCURSOR previous = nullptr;
        for (const char* name : c.sequence) {
            HCURSOR cursor = LoadCursor(nullptr, name);
            EXPECT_EQ(SetCursor(cursor), previous);
            previous = cursor;
        }
        // Qt keeps override cursors on a stack. Setting the wait cursor twice must therefore not
        // leave one behind when the arrow follows, as the third case checks.
        const QCursor* shown = QGuiApplication::overrideCursor();
        EXPECT_EQ(shown != nullptr, c.waiting);
        if (shown) {
            EXPECT_EQ(shown->shape(), Qt::WaitCursor);
        }
        // Ends the wait state after each case, so that the override does not reach later cases or
        // tests.
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

} // namespace
