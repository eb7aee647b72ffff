// Files dropped on a window: the window's widget takes a drag of one local file with the
// window's extension, refuses any other (Qt shows the no-drop cursor), and a drop becomes
// a posted WM_DROPFILES whose handle holds the file's name.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <cstring>
#include <vector>

#include "platform/qt/peers.h"
#include "platform/user.h"

struct DropObject {
    std::vector<QByteArray> files;
};

namespace {

class FileDrops : public QObject {
public:
    FileDrops(HWND window, const char* extension, QObject* parent)
        : QObject(parent), window_(window), suffix_(QStringLiteral(".") + QString::fromLatin1(extension))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: Answer(static_cast<QDropEvent*>(event)); return true;
        case QEvent::Drop:     Drop(static_cast<QDropEvent*>(event)); return true;
        default:               return false;
        }
    }

private:
    // The one local file the drag carries, when it has the extension; else empty.
    QString FileOf(const QMimeData* data) const
    {
        if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().front().isLocalFile())
            return {};
        QString file = data->urls().front().toLocalFile();
        return file.endsWith(suffix_, Qt::CaseInsensitive) ? file : QString();
    }

    void Answer(QDropEvent* event) const
    {
        if (FileOf(event->mimeData()).isEmpty())
            event->ignore();
        else
            event->acceptProposedAction();
    }

    void Drop(QDropEvent* event) const
    {
        QString file = FileOf(event->mimeData());
        if (file.isEmpty()) {
            event->ignore();
            return;
        }
        event->acceptProposedAction();
        auto* drop = new DropObject{{QFile::encodeName(file)}};
        PostMessage(window_, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    }

    HWND window_;
    QString suffix_;
};

} // namespace

void DragAcceptFiles(HWND window, const char* extension)
{
    QWidget* widget = WidgetOf(window);
    if (!widget)
        return;
    widget->setAcceptDrops(true);
    widget->installEventFilter(new FileDrops(window, extension, widget));
}

UINT DragQueryFile(HDROP drop, UINT index, char* file, UINT size)
{
    if (!drop || index >= drop->files.size())
        return 0;
    const QByteArray& name = drop->files[index];
    if (file && static_cast<size_t>(name.size()) < size)
        std::memcpy(file, name.constData(), static_cast<size_t>(name.size()) + 1);
    return static_cast<UINT>(name.size());
}

void DragFinish(HDROP drop)
{
    delete drop;
}
