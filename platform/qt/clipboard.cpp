// The clipboard's contents, as the Edit menu asks about them.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/user.h"

BOOL IsClipboardFormatAvailable(UINT format)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return format == CF_TEXT && data && data->hasText();
}
