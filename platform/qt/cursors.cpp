// The system cursors the program uses. The wait cursor, once set, shows over the whole
// application until another cursor is set; the arrow and the I-beam are the windows' own
// cursors, which then show again.
#include "platform/qt/cursors.h"

#include <QGuiApplication>
#include <utility>

struct CursorObject {
    const char* name;
    Qt::CursorShape shape;
};

namespace {

CursorObject SystemCursors[] = {
    {IDC_ARROW, Qt::ArrowCursor},
    {IDC_IBEAM, Qt::IBeamCursor},
    {IDC_WAIT, Qt::WaitCursor},
};

HCURSOR CurrentCursor = nullptr;
bool Waiting = false;

} // namespace

HCURSOR LoadCursor(HINSTANCE, const char* name)
{
    for (CursorObject& cursor : SystemCursors)
        if (cursor.name == name)
            return &cursor;
    return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    bool wait = cursor && cursor->shape == Qt::WaitCursor;
    if (wait && !Waiting)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    if (!wait && Waiting)
        QGuiApplication::restoreOverrideCursor();
    Waiting = wait;
    return std::exchange(CurrentCursor, cursor);
}

Qt::CursorShape QtCursorShapeOf(HCURSOR cursor)
{
    return cursor ? cursor->shape : Qt::ArrowCursor;
}
