#pragma once

#include "qt/binder.h"

#include <QIcon>
#include <QMainWindow>
#include <QMap>

class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;

namespace fern {

class TForm1;

/// The main window's view: builds the widgets, binds them to the form's control models and hands
/// the player's events to the form.
class MainWindowView : public QMainWindow {
    Q_OBJECT
public:
    MainWindowView(TForm1& form, const EventGate& gate);

    /// The view of one of the form's buttons, for tests.
    QPushButton* buttonFor(const Button& model) const { return m_buttons.value(&model); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    QWidget* buildBrowser();
    QWidget* buildIoControl();
    QWidget* buildConfiguration();
    QWidget* buildBrain();
    QWidget* buildChipset();
    QWidget* buildSound();
    QWidget* buildCpuAndPcHardware();
    QWidget* buildButtonColumn();
    QWidget* buildAdvancedBand();
    QWidget* buildRecordBand();

    QPushButton* button(Button& model, int width = 0);
    QComboBox* combo(Combo& model, const QString& accessibleName, int width = 0);
    void bindDirectoryList();
    void bindFileList();
    void bindDriveList();
    void followWindow();
    /// Sets the outer height of the model (title bar and frame included, where they are known).
    void applyHeight();

    TForm1& m_form;
    Binder m_bind;
    QMap<const Button*, QPushButton*> m_buttons;
    QWidget* m_advancedBand = nullptr;
    QWidget* m_recordBand = nullptr;
    QListWidget* m_directoryList = nullptr;
    QListWidget* m_fileList = nullptr;
    QComboBox* m_driveList = nullptr;
    const QIcon m_openFolder;
    const QIcon m_closedFolder;
    const QIcon m_driveIcon;
    int m_frontRequests = 0;
    bool m_shownOnce = false;
    bool m_closing = false;
};

} // namespace fern
