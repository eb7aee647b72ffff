// The program's icons, drawn for it: 1 the application (a calculator notebook), 2 the
// Command pane (the "#" prompt before a typed line), 4 the Variables pane (a list of
// "x =" lines). Each is 32 by 32 pixels in at most 16 colours, as XPM text.
#include "platform/resources.h"

#include "resources/resource_ids.h"

namespace {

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

struct NumberedIcon {
    int number;
    const char* const* picture;
};

constexpr NumberedIcon Icons[] = {
    {ApplicationIconResource, ApplicationIcon},
    {CommandPaneIconResource, CommandPaneIcon},
    {VariablesPaneIconResource, VariablesPaneIcon},
};

} // namespace

const char* const* FindIconPicture(int number)
{
    for (const NumberedIcon& icon : Icons)
        if (icon.number == number)
            return icon.picture;
    return nullptr;
}
