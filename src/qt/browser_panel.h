#pragma once

#include "qt/widget_kit.h"

#include <QIcon>
#include <QWidget>

class QComboBox;
class QListWidget;

namespace fern {

class TForm1;

/// The file browser in the window's upper left corner: drive, folders, file type, name box and the
/// game files, each following its model in the form's browser chain.
class BrowserPanel : public QWidget {
    Q_OBJECT
public:
    BrowserPanel(TForm1& form, WidgetKit& kit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bindDriveList();
    void bindDirectoryList();
    void bindFileList();

    TForm1& m_form;
    Binder& m_bind;
    QComboBox* m_driveList = nullptr;
    QListWidget* m_directoryList = nullptr;
    QListWidget* m_fileList = nullptr;
    const QIcon m_openFolder;
    const QIcon m_closedFolder;
    const QIcon m_driveIcon;
};

} // namespace fern
