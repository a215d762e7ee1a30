#include "msx/form1.h"

#include "core/error.h"
#include "core/paths.h"
#include "settings/switches_file.h"
#include "platform/file_system.h"
#include "platform/play_recorder.h"

// The running game's menu: the commands go to the game through its slice; a cover taken from
// its screen goes through the cover step's own check and store.

namespace fern {

void TForm1::stopGameClick() { m_running.stop(); }
void TForm1::pauseGameClick() { m_running.switchPause(); }
void TForm1::resetGameClick() { m_running.reset(); }
void TForm1::emulatorEnded(const Ended& ended)
{
    m_running.ended(ended.pid);
    m_seams.played.ended(ended);
}

void TForm1::saveStateClick() { m_running.saveState(); }
void TForm1::loadStateClick(std::size_t index) { m_running.loadState(index); }

void TForm1::startAfreshClick()
{
    m_running.stopWithoutSaving();
    launch(true);
}

void TForm1::changeDiskClick(int step)
{
    const auto disk = m_running.neighbourOfDriveA(step);
    if (!disk)
        throw Error(std::string("There is no ") + (step > 0 ? "next" : "previous") + " disk of " +
                    fileNameOf(m_media.DiskAPath) + "'s set in its folder.");
    // As a drive's own button: the drive and its label change, the selected game and its record stay.
    m_media.changeDriveA(*disk, fileNameOf(*disk));
    linecreate();
}

void TForm1::resumeGamesClick()
{
    resumeGames.setChecked(!resumeGames.checked());
    SwitchesFile(m_seams.files, m_paths).setOn(ResumeGamesSwitch, resumeGames.checked());
}

void TForm1::takeCoverClick()
{
    // As the cover button: only the selected medium's record, after the player's consent.
    checkforinput();
    if (!m_brain.RecordInSync)
        return;
    m_running.takeScreenshot([this, medium = m_media.CurrentMedium](const std::string& picture) {
        saveCover(medium, picture);
    });
}

void TForm1::saveCover(const std::string& medium, const std::string& picture)
{
    // The player may have chosen another game while the emulator saved its screen.
    if (m_media.CurrentMedium != medium || !m_brain.recordIsMedium())
        throw Error("Cannot save the picture: " + medium + " is no longer the selected game.");
    const auto bitmap = m_seams.pictures.toBitmap(picture);
    if (!bitmap)
        throw Error("Cannot save the picture: the emulator's screen picture cannot be read.");
    m_brain.useCover(storeCover(*bitmap, medium));
}

} // namespace fern
