#pragma once

// The side windows that the main window shows and hides. Each lives from the program's start to
// its end; closing one only hides it.

#include "controls/controls.h"

namespace fern {

class TForm1;

/// The text viewer for the emulator manual and the other texts.
class Treader {
public:
    Treader();
    void Button1Click();
    void Quit1Click();

    Window reader{"reader", "fMSX-Dos manual"};
    Memo fmsxman{"fmsxman"};
    Button Button1{"Button1", "&Close reader"};
    MenuItem Quit1{"Quit1", "&Quit"};
};

/// The about box.
class TForm3 {
public:
    TForm3();
    void Quit1Click();

    Window Form3{"Form3", "About FERN MSX 2.0F"};
    Picture Image1{"Image1"};
    Label Label1{"Label1", "FERN MSX Frontend (c) 1999-2001 the FERN team"};
    Label Label2{"Label2", "fern@fern-msx.invalid"};
    MenuItem Quit1{"Quit1", "&Quit"};
};

/// The CPU information window; its labels take the main window's two CPU lines once.
class TForm4 {
public:
    explicit TForm4(const TForm1& main);
    void FormCreate();
    void Button1Click();

    Window Form4{"Form4", "CPU Information"};
    Label vendor{"vendor", "vendor"};
    Label cputype{"cputype", "cputype"};
    Button Button1{"Button1", "&Close"};
    MenuItem Quit1{"Quit1", "&Quit"};

private:
    const TForm1& m_main;
};

/// The MIDI player window.
class TForm6 {
public:
    TForm6();
    void Button3Click();

    Window Form6{"Form6", "FERNMSX Frontend 2.0G MidiPlayer"};
    Button Button3{"Button3", "&Quit"};
};

/// The space mini game.
class TSpace {
public:
    TSpace();
    void Quit1Click();

    Window Space{"Space", "Space"};
    MenuItem Quit1{"Quit1", "&Quit"};
};

} // namespace fern
