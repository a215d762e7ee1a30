#pragma once

// The three list controls of the game file browser. They form one chain: the drive list moves
// the directory list, the directory list moves the file list. Each runs its chain handler after it
// changed; the main window wires the handlers together.

#include "controls/controls.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace fern {

class FileSystem;

/// Whether `name` matches `mask` ('*' any run, '?' one character), without regard to letter case.
bool matchesMask(std::string_view name, std::string_view mask);
/// Orders file names without regard to letter case; byte order decides between equal ones.
bool fileNameLess(std::string_view a, std::string_view b);

/// The volumes a player browses from.
class DriveList : public Control {
public:
    using Control::Control;
    const std::vector<std::string>& items() const { return m_items; }
    int itemIndex() const { return m_index; }
    void setItems(std::vector<std::string> volumes);
    /// Selects the volume that holds `directory` (the longest one that is a leading part of it).
    void showVolumeOf(const std::string& directory);
    /// The player's choice: runs the change handler when another volume is chosen.
    void choose(int index);
    Handler onChange;

private:
    std::vector<std::string> m_items;
    int m_index = -1;
};

/// The directory list: the current directory's ancestors down to it, then its subdirectories.
class DirectoryList : public Control {
public:
    struct Item {
        std::string caption; ///< the folder's name; the root shows its whole path
        std::string path;
        int depth;           ///< 0 for the root
    };

    DirectoryList(ControlGroup& group, std::string name, const FileSystem& files)
        : Control(group, std::move(name)), m_files(files) {}

    const std::string& directory() const { return m_directory; }
    const std::vector<Item>& items() const { return m_items; }
    /// The index of the current directory's own item.
    int currentIndex() const { return m_current; }

    /// Moves to `directory` and re-reads; runs the change handler when the directory changed.
    void setDirectory(const std::string& directory);
    /// Reads the subdirectories again, as for Refresh; the directory stays.
    void reread();
    /// The player opens an item (double click or Enter): it becomes the directory.
    void open(int index);
    Handler onChange;

private:
    const FileSystem& m_files;
    std::string m_directory;
    std::vector<Item> m_items;
    int m_current = -1;
};

/// The file list: the ordinary, not hidden files of one directory that match a mask.
class FileList : public Control {
public:
    FileList(ControlGroup& group, std::string name, const FileSystem& files, std::string directory, std::string mask)
        : Control(group, std::move(name)), m_files(files), m_directory(std::move(directory)),
          m_mask(std::move(mask)) {}

    const std::string& directory() const { return m_directory; }
    const std::string& mask() const { return m_mask; }
    const std::vector<std::string>& items() const { return m_items; }
    int itemIndex() const { return m_index; }
    /// The selected item's text; empty without a selection.
    std::string selectedText() const;
    /// The directory, a '/' (none when the directory ends in one) and the selected item;
    /// empty without a selection.
    std::string fileName() const;
    /// Counts the re-reads, so a view refills its list only when the items changed.
    int generation() const { return m_generation; }

    /// Re-reads when the directory differs.
    void setDirectory(const std::string& directory);
    /// Re-reads when the mask differs.
    void setMask(const std::string& mask);
    /// The first display fills the list; later displays change nothing.
    void firstDisplay();
    /// Empties, refills, leaves no item selected, then runs the change handler.
    void reread();
    /// The player selects an item; selecting the selected item again runs nothing.
    void select(int index);
    Handler onChange;

private:
    const FileSystem& m_files;
    std::string m_directory;
    std::string m_mask;
    std::vector<std::string> m_items;
    int m_index = -1;
    bool m_filled = false;
    int m_generation = 0;
};

} // namespace fern
