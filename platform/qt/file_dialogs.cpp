// The Open and Save As dialogs on QFileDialog (Qt's own widgets, the same on every
// desktop). The record's filter patterns match names in any case, as the platform's do;
// the default extension goes onto a name typed without one; the flags choose whether the
// file must exist, whether an existing one needs confirming, and whether a read-only file
// or one in a folder that cannot be written is refused. Open finds a name typed in another
// case; a path too long for the record's buffer is refused with a word, the dialog still
// open. Paths are the file system's bytes.
#include <QFileDialog>
#include <QMessageBox>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_dialogs.h"
#include "platform/qt/modal_loop.h"
#include "platform/qt/peers.h"
#include "platform/qt/windows1252.h"

namespace {

// A letter matches itself in either case: "*.olm" becomes "*.[oO][lL][mM]".
QString AnyCasePattern(const QString& pattern)
{
    QString anyCase;
    for (QChar c : pattern)
        anyCase += c.isLetter() ? QStringLiteral("[%1%2]").arg(c.toLower(), c.toUpper()) : QString(c);
    return anyCase;
}

// Each pair becomes "description (patterns)"; the dialog shows the description alone, so
// a description that names its patterns in capitals keeps them as written.
QStringList NameFiltersOf(const char* filter)
{
    QStringList filters;
    while (filter && *filter) {
        const char* patterns = filter + std::strlen(filter) + 1;
        QStringList anyCase;
        for (const QString& pattern : QString::fromLocal8Bit(patterns).split(u';', Qt::SkipEmptyParts))
            anyCase << AnyCasePattern(pattern.trimmed());
        filters << TextFromWindows1252(filter) + " (" + anyCase.join(u' ') + ")";
        filter = patterns + std::strlen(patterns) + 1;
    }
    return filters;
}

// No one may write the file (root neither, by this rule), or this user may not.
bool IsReadOnly(const QByteArray& path)
{
    struct stat status {};
    return stat(path.constData(), &status) == 0 && ((status.st_mode & 0222) == 0 || access(path.constData(), W_OK) != 0);
}

bool IsWriteProtectedFolder(const QByteArray& folder)
{
    return access(folder.constData(), F_OK) == 0 && access(folder.constData(), W_OK) != 0;
}

class FileDialog : public QFileDialog {
public:
    FileDialog(QWidget* parent, const OPENFILENAME& record) : QFileDialog(parent), record_(record) {}

    // The file confirmed: the one selected, or the one found for the name typed.
    QString Chosen() const { return chosen_.isEmpty() ? selectedFiles().value(0) : chosen_; }

protected:
    void accept() override
    {
        QStringList chosen = selectedFiles();
        if (chosen.isEmpty()) {
            QFileDialog::accept();
            return;
        }
        QString path = chosen.first();
        bool found = acceptMode() == AcceptOpen && !QFileInfo::exists(path) && FindInAnyCase(&path);
        if (TooLong(path) || ((record_.Flags & OFN_NOREADONLYRETURN) && Refused(path)))
            return;
        chosen_ = path;
        // The dialog's own check would look for the name as typed, and not find it.
        if (found)
            QDialog::accept();
        else
            QFileDialog::accept();
    }

private:
    // A worksheet written elsewhere may be "UP.OLM": "UP", or "up.olm", typed into the
    // Open dialog means the one file of that name, the default extension added, in any case.
    bool FindInAnyCase(QString* path) const
    {
        QFileInfo typed(*path);
        QString wanted = typed.fileName();
        if (typed.suffix().isEmpty() && !defaultSuffix().isEmpty())
            wanted += "." + defaultSuffix();
        QStringList same;
        for (const QString& name : typed.dir().entryList(QDir::Files | QDir::Hidden))
            if (name.compare(wanted, Qt::CaseInsensitive) == 0)
                same << name;
        if (same.size() != 1)
            return false;
        *path = typed.dir().filePath(same.first());
        return true;
    }

    // A path the record's buffer cannot hold is not confirmed: the dialog says so and stays.
    bool TooLong(const QString& path)
    {
        auto bytes = static_cast<size_t>(QFile::encodeName(QFileInfo(path).absoluteFilePath()).size());
        if (bytes < record_.nMaxFile)
            return false;
        QMessageBox::warning(this, windowTitle(), tr("%1\nThis path is too long: at most %2 bytes.\nChoose a shorter one.")
                                                      .arg(QDir::toNativeSeparators(path)).arg(record_.nMaxFile - 1));
        return true;
    }

    // A folder is for the dialog to enter; a file that does not exist is for it to report
    // (Open) or to create (Save As) in a folder that can be written.
    bool Refused(const QString& path)
    {
        QFileInfo info(path);
        if (info.isDir())
            return false;
        QString problem;
        if (IsReadOnly(QFile::encodeName(path)))
            problem = tr("%1\nThis file is read-only.\nChoose another name.");
        else if (IsWriteProtectedFolder(QFile::encodeName(info.absolutePath())))
            problem = tr("%1\nThis folder cannot be written.\nChoose another folder.");
        if (problem.isEmpty())
            return false;
        QMessageBox::warning(this, windowTitle(), problem.arg(QDir::toNativeSeparators(path)));
        return true;
    }

    const OPENFILENAME& record_;
    QString chosen_;
};

void SetUp(FileDialog& dialog, const OPENFILENAME& record, bool save)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(!save && (record.Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(record.Flags & OFN_OVERWRITEPROMPT));
    if (record.lpstrTitle)
        dialog.setWindowTitle(TextFromWindows1252(record.lpstrTitle));
    else
        dialog.setWindowTitle(save ? QFileDialog::tr("Save As") : QFileDialog::tr("Open"));
    if (record.lpstrDefExt)
        dialog.setDefaultSuffix(QString::fromLocal8Bit(record.lpstrDefExt));
    QStringList filters = NameFiltersOf(record.lpstrFilter);
    dialog.setNameFilters(filters);
    if (record.nFilterIndex >= 1 && record.nFilterIndex <= static_cast<UINT>(filters.size()))
        dialog.selectNameFilter(filters.at(static_cast<qsizetype>(record.nFilterIndex) - 1));
    bool initialDir = record.lpstrInitialDir && *record.lpstrInitialDir;
    dialog.setDirectory(initialDir ? QFile::decodeName(record.lpstrInitialDir) : QDir::currentPath());
    if (record.lpstrFile && *record.lpstrFile)
        dialog.selectFile(QFile::decodeName(record.lpstrFile));
}

// Copies text with its NUL when it fits in size bytes.
bool CopyFitting(const QByteArray& text, char* buffer, UINT size)
{
    if (!buffer || static_cast<size_t>(text.size()) >= size)
        return false;
    std::memcpy(buffer, text.constData(), static_cast<size_t>(text.size()) + 1);
    return true;
}

BOOL RunFileDialog(OPENFILENAME* record, bool save)
{
    FileDialog dialog(TopLevelWidgetOf(record->hwndOwner), *record);
    SetUp(dialog, *record, save);
    if (RunModalDialog(&dialog, record->hwndOwner) != QDialog::Accepted || dialog.Chosen().isEmpty())
        return FALSE;
    QFileInfo chosen(dialog.Chosen());
    if (!CopyFitting(QFile::encodeName(chosen.absoluteFilePath()), record->lpstrFile, record->nMaxFile))
        return FALSE;
    if (record->lpstrFileTitle && record->nMaxFileTitle > 0) {
        QByteArray title = QFile::encodeName(chosen.fileName()).left(record->nMaxFileTitle - 1);
        std::memcpy(record->lpstrFileTitle, title.constData(), static_cast<size_t>(title.size()) + 1);
    }
    QDir::setCurrent(chosen.absolutePath());
    return TRUE;
}

} // namespace

BOOL GetOpenFileName(OPENFILENAME* record)
{
    return RunFileDialog(record, false);
}

BOOL GetSaveFileName(OPENFILENAME* record)
{
    return RunFileDialog(record, true);
}
