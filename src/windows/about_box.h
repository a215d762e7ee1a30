#pragma once

#include "controls/controls.h"
#include "windows/links.h"

namespace fern {

class PictureFiles;
class ShellOpener;

/// The about box; closing it only hides it. Its picture shows the launcher's logo until a click
/// loads another one from the images folder, and its mail label opens a mail to the launcher.
class TForm3 : public ControlGroup {
public:
    TForm3(ShellOpener& shell, const PictureFiles& pictures);
    /// Loads images/kelp.bmp into the picture.
    void Image1Click();
    /// Loads images/fernlogo.bmp into the picture, then closes the box (not when the load fails).
    void Image1DblClick();
    /// Opens a mail to the address the label shows.
    void Label2Click();
    void Quit1Click();

    Window Form3{*this, "Form3", "About FERN MSX 2.0F"};
    Picture Image1{*this, "Image1"};
    Label Label1{*this, "Label1", "FERN MSX Frontend (c) 1999-2001 the FERN team"};
    Label Label2{*this, "Label2", links::AuthorMail};
    MenuItem Quit1{*this, "Quit1", "&Quit"};

private:
    ShellOpener& m_shell;
    const PictureFiles& m_pictures;
};

} // namespace fern
