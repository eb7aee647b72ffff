// The program's icons, drawn for it: 1 the application (a calculator notebook), 2 the
// Command pane (the "#" prompt before a typed line), 4 the Variables pane (a list of
// "x =" lines). Each picture is 32 by 32 pixels in at most 16 colours, as XPM text; each
// drawing follows its picture's shapes and colours with finer edges and lines.
#include "platform/resources.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "resources/resource_ids.h"

namespace {

// The header counts 9 colours, so the colour lines are entries 1 to 9 and the first row of pixels
// is entry 10; ImageOf in icon_png.cpp finds a row at 1 + colours + row. A colour added without
// raising the 9 would be read as row 0 and push the rows down by one.
const char* const ApplicationIcon[] = {
    "32 32 9 1",
    "  c None",
    ". c #000000",
    "w c #FFFFFF",
    "s c #C0C0C0",
    "g c #808080",
    "b c #0000FF",
    "r c #FF0000",
    "l c #00FF00",
    "a c #00FFFF",
    "                                ",
    "    ....................        ",
    "    .wwwrwwwwwwwwwwwwww.        ",
    "   ....wrwwwwwwwwwwwwww.gg      ",
    "  .s.wgwrwwwwwwwwwwwwww.gg      ",
    "   ..wwwrwwwwwwwwwwwwww.gg      ",
    "    .wwwraaaaaaaaaaaaaa.gg      ",
    "   ....wrwwwwwwwwwwwwww.gg      ",
    "  .s.wgwrwwwwwwwwwwwwww.gg      ",
    "   ..wwwraaaaaaaaaaaaaa.gg      ",
    "    .wwwrwwwwwww..............  ",
    "   ....wrwwwwwww.wwwwwwwwwwww.  ",
    "  .s.wgwraaaaaaa.w..........s...",
    "   ..wwwrwwwwwww.w.llllllll.s...",
    "    .wwwrwwwwwww.w.ll.l..ll.s...",
    "   ....wraaaaaaa.w.l..lll.l.s...",
    "  .s.wgwrwwwwwww.w.ll.ll.ll.s...",
    "   ..wwwrwwwwwww.w.ll.l.lll.s...",
    "    .wwwraaaaaaa.w.ll.l...l.s...",
    "   ....wrwwwwwww.w.llllllll.s...",
    "  .s.wgwrwwwwwww.w..........s...",
    "   ..wwwraaaaaaa.wsssssssssss...",
    "    .wwwrwwwwwww.wggsggsggsbs...",
    "   ....wrwwwwwww.wggsggsggsbs...",
    "  .s.wgwraaaaaaa.wsssssssssbs...",
    "   ..wwwrwwwwwww.wggsggsggsbs...",
    "    .wwwrwwwwwww.wggsggsggsbs...",
    "    .............wsssssssssbs...",
    "      gggggggggg.wggsggsrrsbs...",
    "      gggggggggg.wggsggsrrsbs...",
    "                ................",
    "                  ..............",
};

// Keys hold for one picture only: n is navy here and has no entry in the other two. Each row needs
// its full 32 keys, blanks included, since ImageOf picks them by column.
const char* const CommandPaneIcon[] = {
    "32 32 6 1",
    "  c None",
    ". c #000000",
    "w c #FFFFFF",
    "g c #808080",
    "n c #000080",
    "b c #0000FF",
    "                                ",
    "                                ",
    " .............................  ",
    " .nnnnnnnnnnnnnnnnnnnnnnnnnnn.  ",
    " .n...nnnnnnnnnnnnnnnnnnnnnnn.gg",
    " .n...nnnnnnnnnnnnnnnnnnnnnnn.gg",
    " .nnnnnnnnnnnnnnnnnnnnnnnnnnn.gg",
    " .............................gg",
    " .wwwwwwwwwwwwwwwwwwwwwwwwwww.gg",
    " .ww...........wwwwwwwwwwwwww.gg",
    " .wwwwwwwwwwwwwwwwwwwwwwwwwww.gg",
    " .wwgggggggggggggggggwwwwwwww.gg",
    " .wwwwwwwwwwwwwwwwwwwwwwwwwww.gg",
    " .ww........wwwwwwwwwwwwwwwww.gg",
    " .wwwwwwwwwwwwwwwwwwwwwwwwwww.gg",
    " .wwgggggggggggggggggggggwwww.gg",
    " .wwwwwwwwwwwwwwwwwwwwwwwwwww.gg",
    " .wwggggggggggggggwwwwwwwwwww.gg",
    " .wwwwwwwwwwwwwwwwwwwwwwwwwww.gg",
    " .............................gg",
    " .wwwwwwwwwwwwwwwwwwwwwwwwwww.gg",
    " .ww.ww.wwwwwwwwwwwwwww.wwwww.gg",
    " .ww.ww.wwwwwwwwwwwwwww.wwwww.gg",
    " .w......wwbbbbbbbbbbbw.wwwww.gg",
    " .ww.ww.wwwbbbbbbbbbbbw.wwwww.gg",
    " .w......wwbbbbbbbbbbbw.wwwww.gg",
    " .ww.ww.wwwwwwwwwwwwwww.wwwww.gg",
    " .ww.ww.wwwwwwwwwwwwwww.wwwww.gg",
    " .wwwwwwwwwwwwwwwwwwwwwwwwwww.gg",
    " .............................gg",
    "   ggggggggggggggggggggggggggggg",
    "   ggggggggggggggggggggggggggggg",
};

// Case matters in a key: g is grey and G is green, two entries of ImageOf's table, which is
// indexed by the character's code.
const char* const VariablesPaneIcon[] = {
    "32 32 8 1",
    "  c None",
    ". c #000000",
    "w c #FFFFFF",
    "g c #808080",
    "b c #0000FF",
    "m c #800000",
    "G c #008000",
    "t c #008080",
    "                                ",
    "                                ",
    " .............................  ",
    " .ttttttttttttttttttttttttttt.  ",
    " .t...ttttttttttttttttttttttt.gg",
    " .t...ttttttttttttttttttttttt.gg",
    " .ttttttttttttttttttttttttttt.gg",
    " .............................gg",
    " .wwwwwwwwwwwwwwwwwwwwwwwwwww.gg",
    " .ww.www.wwwwwwwwwwwwwwwwwwww.gg",
    " .www.w.www.....wwbbbbbbbbbww.gg",
    " .wwww.wwwwwwwwwwwbbbbbbbbbww.gg",
    " .www.w.www.....wwbbbbbbbbbww.gg",
    " .ww.www.wwwwwwwwwwwwwwwwwwww.gg",
    " .wwwwwwwwwwwwwwwwwwwwwwwwwww.gg",
    " .wwwwwwwwwwwwwwwwwwwwwwwwwww.gg",
    " .ww.www.wwwwwwwwwwwwwwwwwwww.gg",
    " .www.w.www.....wwmmmmmmmmmww.gg",
    " .wwww.wwwwwwwwwwwmmmmmmmmmww.gg",
    " .wwww.wwww.....wwmmmmmmmmmww.gg",
    " .wwww.wwwwwwwwwwwwwwwwwwwwww.gg",
    " .wwwwwwwwwwwwwwwwwwwwwwwwwww.gg",
    " .wwwwwwwwwwwwwwwwwwwwwwwwwww.gg",
    " .ww.....wwwwwwwwwwwwwwwwwwww.gg",
    " .wwwww.www.....wwGGGGGGGGGww.gg",
    " .wwww.wwwwwwwwwwwGGGGGGGGGww.gg",
    " .www.wwwww.....wwGGGGGGGGGww.gg",
    " .ww.....wwwwwwwwwwwwwwwwwwww.gg",
    " .wwwwwwwwwwwwwwwwwwwwwwwwwww.gg",
    " .............................gg",
    "   ggggggggggggggggggggggggggggg",
    "   ggggggggggggggggggggggggggggg",
};

// Red is in the high byte, as IconShape::rgb has it, the reverse of a COLORREF, which would take
// 0x0000FF for red. The values repeat those of the pictures' colour lines; change both to keep
// picture and drawing alike.
constexpr unsigned Black = 0x000000, White = 0xFFFFFF, Silver = 0xC0C0C0, Grey = 0x808080, Blue = 0x0000FF,
                   Red = 0xFF0000, Lime = 0x00FF00, Cyan = 0x00FFFF, Navy = 0x000080, Teal = 0x008080,
                   Maroon = 0x800000, Green = 0x008000;

// The length is summed at compile time, so no count is kept by hand when a part grows. A fold over
// + has no value for an empty pack, so at least one part is needed.
template <size_t... Counts>
using Shapes = std::array<IconShape, (Counts + ...)>;

// The shapes of the parts one after the other.
template <size_t... Counts>
constexpr Shapes<Counts...> Join(const std::array<IconShape, Counts>&... parts)
{
    Shapes<Counts...> shapes{};
    // The comma fold runs left to right, so argument order becomes array order and with it
    // painting order. For VariablesPaneDrawing the lengths 5, 2, 3, 3, 3, 3, 3 give starts 0, 5,
    // 7, 10, 13, 16, 19 and a total of 22.
    size_t at = 0;
    ((std::copy(parts.begin(), parts.end(), shapes.begin() + at), at += Counts), ...);
    return shapes;
}

constexpr IconShape Box(float x1, float y1, float x2, float y2, float round, unsigned rgb)
{
    return {IconShape::Box, x1, y1, x2, y2, round, rgb};
}

constexpr IconShape Stroke(float x1, float y1, float x2, float y2, float width, unsigned rgb)
{
    return {IconShape::Stroke, x1, y1, x2, y2, width, rgb};
}

// A ruled line of the notebook's page at height y.
constexpr std::array<IconShape, 1> Rule(float y)
{
    // The line fills the middle 0.7 of a one-unit row: Rule(6) covers 6.15 to 6.85, inside row 6
    // of the picture. It starts to the right of the red margin, which ends at 8.85.
    return {Box(9.2f, y + 0.15f, 23.3f, y + 0.85f, 0, Cyan)};
}

// A ring of the notebook's spiral, through its hole in the page at height y.
constexpr std::array<IconShape, 3> Ring(float y)
{
    // The thin silver stroke must follow the wide black one, which then shows as a rim around it.
    // The hole is 1.2 wide and high, rounded by half of that, which makes it a circle. Here y is
    // the centre, not the top.
    return {Stroke(3.1f, y, 5.9f, y, 1.7f, Black), Stroke(3.1f, y, 4.3f, y, 0.6f, Silver),
            Box(5.9f, y - 0.6f, 7.1f, y + 0.6f, 0.6f, Grey)};
}

// A key of the calculator, its top left corner at (x, y).
constexpr std::array<IconShape, 1> Key(float x, float y, unsigned rgb)
{
    // Keys are placed 3 apart, which leaves gaps of 0.9: 17.9 to 20, then 20.9 to 23.
    return {Box(x, y, x + 2.1f, y + 2.1f, 0.45f, rgb)};
}

// Painted back to front, so the calculator comes after the notebook it covers. An outline is a
// black box with a smaller box on top, 0.7 inside it. The silver face starts 0.7 further in than
// the white box but shares its right and bottom edges, so white shows at the left and top only.
constexpr auto ApplicationDrawing = Join(
    // The notebook: its shadow, its cover's edge, the page, the ruled lines and the margin.
    std::array{Box(6, 3, 26, 30, 1, Grey), Box(4, 1, 24, 28, 1, Black), Box(4.7f, 1.7f, 23.3f, 27.3f, 0.5f, White)},
    Rule(6), Rule(9), Rule(12), Rule(15), Rule(18), Rule(21), Rule(24),
    std::array{Box(8.15f, 1.7f, 8.85f, 27.3f, 0, Red)},
    Ring(4.5f), Ring(8.5f), Ring(12.5f), Ring(16.5f), Ring(20.5f), Ring(24.5f),
    // The calculator in front: its shadow, its edge, its lit rim and face, the display
    // showing 12, the keys.
    std::array{
        Box(18, 12, 32, 32, 1.5f, Black),
        Box(16, 10, 30, 31, 1.5f, Black),
        Box(16.7f, 10.7f, 29.3f, 30.3f, 0.9f, White),
        Box(17.4f, 11.4f, 29.3f, 30.3f, 0.6f, Silver),
        Box(18, 12, 28, 21, 0.6f, Black),
        Box(18.7f, 12.7f, 27.3f, 20.3f, 0.3f, Lime),
        Stroke(20.3f, 15.4f, 21.6f, 14.3f, 0.9f, Black),
        Stroke(21.6f, 14.3f, 21.6f, 18.7f, 0.9f, Black),
        Stroke(23.2f, 14.3f, 25.4f, 14.3f, 0.9f, Black),
        Stroke(25.4f, 14.3f, 25.4f, 16.5f, 0.9f, Black),
        Stroke(25.4f, 16.5f, 23.2f, 16.5f, 0.9f, Black),
        Stroke(23.2f, 16.5f, 23.2f, 18.7f, 0.9f, Black),
        Stroke(23.2f, 18.7f, 25.4f, 18.7f, 0.9f, Black),
    },
    Key(17.9f, 21.9f, Grey), Key(20.9f, 21.9f, Grey), Key(23.9f, 21.9f, Grey),
    Key(17.9f, 24.9f, Grey), Key(20.9f, 24.9f, Grey), Key(23.9f, 24.9f, Grey),
    Key(17.9f, 27.9f, Grey), Key(20.9f, 27.9f, Grey), Key(23.9f, 27.9f, Red),
    std::array{Box(26.9f, 21.9f, 28.1f, 30, 0.45f, Blue)});

// A pane's window: its shadow, its edge, the title bar in the pane's colour with the
// system menu's box, and the white client below.
constexpr std::array<IconShape, 5> PaneWindow(unsigned title)
{
    // The edge box ends 2 short of the shadow at the right and bottom, where the grey shows. The
    // line between title bar and client, from 7 to 7.7, is the black edge box left uncovered.
    return {Box(3, 4, 32, 32, 0.8f, Grey), Box(1, 2, 30, 30, 0.8f, Black), Box(1.7f, 2.7f, 29.3f, 7, 0.3f, title),
            Box(3, 4, 6, 6, 0.3f, Black), Box(1.7f, 7.7f, 29.3f, 29.3f, 0.3f, White)};
}

// Level strokes run at half units to centre on a picture row: at 9.5 and 0.9 wide, the first
// covers 9.05 to 9.95, in row 9. The border and the caret are boxes because a stroke would round
// their ends.
constexpr auto CommandPaneDrawing = Join(
    PaneWindow(Navy),
    // The log's lines, then the input line below its border: "#", a selection, the caret.
    std::array{
        Stroke(4.5f, 9.5f, 13.5f, 9.5f, 0.9f, Black),
        Stroke(4.5f, 11.5f, 19.5f, 11.5f, 0.9f, Grey),
        Stroke(4.5f, 13.5f, 10.5f, 13.5f, 0.9f, Black),
        Stroke(4.5f, 15.5f, 23.5f, 15.5f, 0.9f, Grey),
        Stroke(4.5f, 17.5f, 16.5f, 17.5f, 0.9f, Grey),
        Box(1.7f, 19.1f, 29.3f, 19.9f, 0, Black),
        Stroke(5.1f, 21.5f, 4.3f, 27.5f, 0.8f, Black),
        Stroke(7.1f, 21.5f, 6.3f, 27.5f, 0.8f, Black),
        Stroke(3.4f, 23.5f, 7.8f, 23.5f, 0.8f, Black),
        Stroke(3.2f, 25.5f, 7.6f, 25.5f, 0.8f, Black),
        Box(10, 23, 21, 26, 0.3f, Blue),
        Box(22.1f, 21, 22.9f, 28, 0, Black),
    });

// The " = value" of a line of the Variables pane at height y, the value a bar of its colour.
constexpr std::array<IconShape, 3> Equals(float y, unsigned value)
{
    // Here y is the top of a band 3 high: Equals(10, Blue) puts the strokes at 10.5 and 12.5 and
    // the bar from 10 to 13.
    return {Stroke(10.5f, y + 0.5f, 14.5f, y + 0.5f, 0.9f, Black),
            Stroke(10.5f, y + 2.5f, 14.5f, y + 2.5f, 0.9f, Black), Box(17, y, 26, y + 3, 0.3f, value)};
}

constexpr auto VariablesPaneDrawing = Join(
    PaneWindow(Teal),
    // x = , y = and z = .
    std::array{Stroke(3.5f, 9.5f, 7.5f, 13.5f, 0.9f, Black), Stroke(7.5f, 9.5f, 3.5f, 13.5f, 0.9f, Black)},
    Equals(10, Blue),
    std::array{Stroke(3.5f, 16.5f, 5.5f, 18.5f, 0.9f, Black), Stroke(7.5f, 16.5f, 5.5f, 18.5f, 0.9f, Black),
               Stroke(5.5f, 18.5f, 5.5f, 20.5f, 0.9f, Black)},
    Equals(17, Maroon),
    std::array{Stroke(3.5f, 23.5f, 7.5f, 23.5f, 0.9f, Black), Stroke(7.5f, 23.5f, 3.5f, 27.5f, 0.9f, Black),
               Stroke(3.5f, 27.5f, 7.5f, 27.5f, 0.9f, Black)},
    Equals(24, Green));

// Picture and drawing are only pointed to, so both must outlive the table; the arrays above have
// static storage.
struct NumberedIcon {
    int number;
    const char* const* picture;
    std::span<const IconShape> drawing;
};

// The numbers have a gap (1, 2, 4), so lookups search and do not index. An icon is found only if
// it has a row here; were a number used twice, the first row would win.
const NumberedIcon Icons[] = {
    {ApplicationIconResource, ApplicationIcon, ApplicationDrawing},
    {CommandPaneIconResource, CommandPaneIcon, CommandPaneDrawing},
    {VariablesPaneIconResource, VariablesPaneIcon, VariablesPaneDrawing},
};

// Both public lookups go through here, so they agree on which icons exist.
const NumberedIcon* FindIcon(int number)
{
    for (const NumberedIcon& icon : Icons)
        if (icon.number == number)
            return &icon;
    return nullptr;
}

} // namespace

// The icon tool hands this result straight to ImageOf, which reads the header at once, so
// ApplicationIconResource has to keep its row in Icons.
const char* const* FindIconPicture(int number)
{
    const NumberedIcon* icon = FindIcon(number);
    return icon ? icon->picture : nullptr;
}

// An unknown number gives a span of size 0, so a loop over the result draws nothing and needs no
// null test.
std::span<const IconShape> FindIconDrawing(int number)
{
    const NumberedIcon* icon = FindIcon(number);
    return icon ? icon->drawing : std::span<const IconShape>();
}
