#pragma once

#include "controls/controls.h"

#include <string>

namespace fern {

class FileSystem;

/// The text viewer for the emulator manual and the other texts. It lives from the program's start
/// to its end; closing it only hides it.
class Treader : public ControlGroup {
public:
    Treader();
    /// Takes `caption`, then replaces the text with the file at `path`, read anew, and shows the
    /// window (or brings it to the front). A file that cannot be read fails with "Cannot open
    /// file %s": the caption is the new one, the text and the window's visibility stay as they were.
    void showFile(std::string caption, const FileSystem& files, const std::string& path);
    void Button1Click();
    void Quit1Click();

    Window reader{*this, "reader", "fMSX-Dos manual"};
    Memo fmsxman{*this, "fmsxman"};
    Button Button1{*this, "Button1", "&Close reader"};
    MenuItem Quit1{*this, "Quit1", "&Quit"};
};

} // namespace fern
