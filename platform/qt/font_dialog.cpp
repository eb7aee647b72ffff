// The font dialog: ChooseFont on a QFontDialog run inside the program's loop, opening on
// the record's LOGFONT and, for fixed-pitch only, listing the fixed-pitch families alone.
// Every font Qt lists is a screen font. The chosen font comes back as a LOGFONT.
#include <QFontDialog>
#include <QFontInfo>

#include "platform/dialogs.h"
#include "platform/qt/fonts.h"
#include "platform/qt/modal_loop.h"
#include "platform/qt/peers.h"

namespace {

// The dialog's sizes are points, and it finds a style by its name ("Book", "Bold").
QFont OpeningFontOf(const LOGFONT& log)
{
    QFont font = QtFontOf(log);
    QFontInfo resolved(font);
    font.setPointSizeF(resolved.pointSizeF());
    font.setStyleName(resolved.styleName());
    return font;
}

} // namespace

BOOL ChooseFont(CHOOSEFONT* choose)
{
    if (!choose || !choose->lpLogFont)
        return FALSE;
    QFontDialog dialog(TopLevelWidgetOf(choose->hwndOwner));
    dialog.setOption(QFontDialog::MonospacedFonts, choose->Flags & CF_FIXEDPITCHONLY);
    // The family list follows the option only once a current font is set.
    dialog.setCurrentFont(choose->Flags & CF_INITTOLOGFONTSTRUCT ? OpeningFontOf(*choose->lpLogFont) : dialog.font());
    if (RunModalDialog(&dialog, choose->hwndOwner) != QDialog::Accepted)
        return FALSE;
    *choose->lpLogFont = LogFontOf(dialog.selectedFont());
    return TRUE;
}
