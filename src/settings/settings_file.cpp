#include "msx/form1.h"

#include "core/error.h"
#include "platform/file_system.h"
#include "settings/settings_codec.h"
#include "settings/settings_fields.h"

#include <charconv>

namespace fern {

void TForm1::Save1Click()
{
    SettingsValues values;
    for (std::size_t i = 0; i < SettingsFields.size(); ++i)
        values.singles[i] = SettingsFields[i].value(*this);
    values.volume = volbar.position();
    // The speed as the label shows it; the label always follows the slider.
    const std::string& speed = speedlabel.caption();
    if (std::from_chars(speed.data(), speed.data() + speed.size(), values.speed).ec != std::errc())
        values.speed = TrackBar1.position();
    // The file that a load would read, whatever the letter case of its name.
    const std::string path = m_paths.find(m_seams.files, {"settings.CFG"});
    const std::string line = formatSettings(values);
    if (!m_seams.files.writeReplacing(path, line + "\r\n"))
        throw cannotCreateFile(path);
}

void TForm1::SaveClose1Click()
{
    Save1Click();
    window.close();
}

void TForm1::LoadknopClick()
{
    const std::string path = m_paths.find(m_seams.files, {"settings.CFG"});
    const auto text = m_seams.files.read(path);
    if (!text)
        throw cannotOpenFile(m_paths.path({"settings.CFG"}));
    const SettingsRead read = readSettings(*text);

    // The line shown must match the controls, also when the load stops half-way.
    try {
        for (std::size_t i = 0; i < read.singles.size(); ++i)
            SettingsFields[i].apply(*this, read.singles[i]);
        if (read.volume)
            volbar.setPosition(*read.volume);
        if (read.speed)
            TrackBar1.setPosition(*read.speed);
        if (read.badText)
            throw notAnInteger(*read.badText);
        loadMachinePicture(computer.itemIndex());
        followSccPicture();
        followFmPicture();
    } catch (...) {
        linecreate();
        throw;
    }
    linecreate();
}

} // namespace fern
