/*
 * Shows the program's messages and file picks as modal Qt dialogs. Every message method goes
 * through one helper, which builds a box with the object's title and parent, runs it and turns the
 * pressed button into the result. The parent is held in a QPointer, so a window that has been
 * destroyed leaves later boxes without a parent.
 */
#include "platform/native/qt_dialogs.h"

#include "gui/bytes.h"

#include <QFileDialog>
#include <QMessageBox>

namespace fern {

namespace {
QMessageBox::StandardButton ask(QWidget* parent, const QString& title, QMessageBox::Icon icon, const std::string& text,
                                QMessageBox::StandardButtons buttons, const std::string& details = {})
{
    QMessageBox box(icon, title, toQt(text), buttons, parent);
    // Plain text, so a message holding markup-like characters, such as a file name with '<', is
    // shown as written.
    box.setTextFormat(Qt::PlainText);
    if (!details.empty())
        box.setDetailedText(QString::fromStdString(details));
    return static_cast<QMessageBox::StandardButton>(box.exec());
}
} // namespace

void QtDialogs::information(const std::string& text)
{
    ask(m_parent, m_title, QMessageBox::Information, text, QMessageBox::Ok);
}

bool QtDialogs::confirm(const std::string& text)
{
    // Any answer but Yes, including a box closed without a button, counts as a refusal.
    return ask(m_parent, m_title, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool QtDialogs::confirmOkCancel(const std::string& text)
{
    return ask(m_parent, m_title, QMessageBox::Question, text, QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

void QtDialogs::message(const std::string& text)
{
    ask(m_parent, m_title, QMessageBox::NoIcon, text, QMessageBox::Ok);
}

void QtDialogs::error(const std::string& text, const std::string& details)
{
    ask(m_parent, m_title, QMessageBox::Critical, text, QMessageBox::Ok, details);
}

std::optional<std::string> QtDialogs::openFile(const OpenFileRequest& request)
{
    QStringList filters;
    for (const FileFilter& filter : request.filters)
        filters << toQt(filter.name) + " (" + toQt(filter.mask) + ")";
    QFileDialog dialog(m_parent, toQt(request.title), toQt(request.initialDirectory));
    dialog.setNameFilters(filters);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(toQt(request.defaultExtension));
    // Cancelled, or accepted with no file: no path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // ExistingFile mode picks a single file, so the front is the pick.
    return fromQt(dialog.selectedFiles().front());
}

} // namespace fern
