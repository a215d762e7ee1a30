#pragma once

#include "machines/machine_choice.h"
#include "machines/machine_file.h"
#include "machines/machine_tests.h"

#include <QDialog>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace fern {

/// The "Machines" window: every machine openMSX knows, grouped by generation, with whether it can
/// run here (openMSX is asked in the background, several at once); a choice for each row of the
/// machine file; and the player's system ROMs copied into openMSX's folder for them.
class MachinesView final : public QDialog {
    Q_OBJECT
public:
    /// `emulatorFolder` holds machines.txt and the kept answers, with a trailing '/'; `openmsx` is
    /// the program asked, empty when it is not installed.
    MachinesView(std::string emulatorFolder, std::string openmsx, QWidget* parent = nullptr);
    ~MachinesView() override;

    /// Reads the machines and asks openMSX about those without a kept answer; `again`: about all.
    void startTesting(bool again = false);
    /// Copies the files `paths` (the file system's bytes) into the player's system ROM folder, then
    /// tests again.
    void addSystemRoms(const std::vector<std::string>& paths);
    /// Whether a background job runs.
    bool busy() const { return m_worker.joinable() && !m_done; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    /// Escape, the close button and the window's own close all end here.
    void done(int result) override;

private:
    void runJob(std::vector<std::string> copies, bool again);
    void stopJob();
    void showMachines(std::vector<machines::MachineFile> machines);
    void showAnswer(const std::string& name, const machines::Answer& answer);
    void jobDone(const std::string& said);
    /// Reads the machine file's rows, then fills the choices.
    void readChoices();
    void fillChoices();
    void choose(int row, const std::string& machine);
    void askForRoms();

    std::string m_folder;
    std::string m_openmsx;
    std::vector<machines::MachineFile> m_machines;
    std::vector<machines::Row> m_rows;
    std::string m_rowsProblem;
    std::map<std::string, machines::Answer> m_answers;
    std::map<std::string, QTreeWidgetItem*> m_items;
    QTreeWidget* m_list = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_again = nullptr;
    QPushButton* m_add = nullptr;
    std::vector<QComboBox*> m_choices;
    std::thread m_worker;
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_done{true};
    /// The present job's number: what an ended job still had on its way is dropped.
    int m_job = 0;
};

} // namespace fern
