#include "msx/form1.h"

#include "core/error.h"
#include "core/paths.h"
#include "msx/running_game.h"
#include "platform/file_system.h"
#include "settings/switches_file.h"

#include <algorithm>

// The Brain's handlers and helpers: the work is the Brain's and the cartridge identity's. A cover
// is kept in the images folder under a name the record can hold.

namespace fern {

namespace {

/// The width of the record's Imagename.
constexpr std::size_t ImagenameWidth = 20;

} // namespace

void TForm1::searchgame() { m_brain.searchgame(); }
void TForm1::checkforinput() { m_brain.checkforinput(); }
void TForm1::notfound() { m_brain.notfound(); }
void TForm1::found() { m_brain.found(); }
void TForm1::Button2Click() { m_brain.deleteGame(); }
void TForm1::undoDeleteClick() { m_brain.undoDelete(); }
void TForm1::Button7Click() { m_brain.startRenaming(); }
void TForm1::Button8Click() { m_brain.storeName(); }
void TForm1::addsoundClick() { m_brain.linkPlayingSong(); }
void TForm1::DBNavigatorClick(Navigator::Key key) { m_brain.navigatorClick(key); }
void TForm1::useDetectedTypeClick() { m_identity.useDetectedType(); }
void TForm1::autoDetectTypeClick() { m_identity.switchAutomatic(); }

void TForm1::askToAddClick()
{
    askToAdd.setChecked(!askToAdd.checked());
    SwitchesFile(m_seams.files, m_paths).setOn(AskToAddSwitch, askToAdd.checked());
}

void TForm1::gamepicDblClick()
{
    if (const auto chosen = m_brain.askForCover())
        m_brain.useCover(coverInImages(*chosen));
}

std::string TForm1::coverInImages(const std::string& chosen)
{
    const auto bytes = m_seams.files.read(chosen, PictureFileLimit);
    if (!bytes) {
        if (!m_seams.files.isFile(chosen))
            throw cannotOpenFile(chosen);
        throw Error("Cannot use " + chosen + " as a cover: it cannot be read, or it is larger than " +
                    std::to_string(PictureFileLimit >> 20) + " MB.");
    }
    const std::string name = fileNameOf(chosen);
    const bool bitmap = m_seams.pictures.holds(*bytes, PictureFormat::Bitmap);
    const std::string folder = m_paths.find(m_seams.files, {"images"});
    if (bitmap && chosen == folder + "/" + name && name.size() <= ImagenameWidth)
        return name;
    const auto converted = bitmap ? bytes : m_seams.pictures.toBitmap(*bytes);
    if (!converted)
        throw Error("Bitmap image is not valid");
    return storeCover(*converted, name);
}

std::string TForm1::storeCover(const std::string& bitmap, std::string_view nameFrom)
{
    const std::string folder = m_paths.find(m_seams.files, {"images"});
    // The same picture kept already: its name serves, and the folder gets no copy of it.
    if (auto entries = m_seams.files.list(folder)) {
        std::sort(entries->begin(), entries->end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
        for (const DirEntry& entry : *entries)
            if (entry.kind == DirEntry::Kind::File && entry.name.size() <= ImagenameWidth &&
                m_seams.files.read(folder + "/" + entry.name, bitmap.size()) == bitmap)
                return entry.name;
    }
    const std::string name = coverPictureName(nameFrom, [this](const std::string& candidate) {
        const std::string existing = m_paths.find(m_seams.files, {"images", candidate});
        return m_seams.files.isFile(existing) || m_seams.files.isDirectory(existing);
    });
    const std::string path = folder + "/" + name;
    if (!m_seams.files.writeReplacing(path, bitmap))
        throw Error("Cannot save the picture: " + path + " cannot be written.");
    return name;
}

} // namespace fern
