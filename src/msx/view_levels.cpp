/*
 * Every height change goes through setLevel, which keeps PanelLevel in step with the window's
 * height and the button captions; the click handlers choose the next level from PanelLevel or from
 * Show1's caption. toon2 only becomes visible once the four pictures are clicked in order.
 */
#include "msx/form1.h"

// The window's three heights, and the picture sequence (game cover, machine, FM-PAC, SCC) that
// unlocks the third.

namespace fern {

void TForm1::setLevel(int level, const char* toonCaption, const char* toon2Caption, const char* show1Caption)
{
    // `level` must be 1 to 3, since it indexes this array from zero; a null caption leaves that
    // button's caption as it was.
    static constexpr int heights[] = {Level1Height, Level2Height, Level3Height};
    window.setHeight(heights[level - 1]);
    if (toonCaption)
        toon.setCaption(toonCaption);
    if (toon2Caption)
        toon2.setCaption(toon2Caption);
    Show1.setCaption(show1Caption);
    PanelLevel = level;
}

void TForm1::toonClick()
{
    if (PanelLevel == 1)
        setLevel(2, "/\\", nullptr, "&Hide");
    else
        setLevel(1, "V", "V", "&Show");
}

void TForm1::toon2Click()
{
    if (PanelLevel == 2)
        setLevel(3, nullptr, "/\\", "&Hide");
    else if (PanelLevel == 3)
        setLevel(2, nullptr, "V", "&Hide");
}

void TForm1::Show1Click()
{
    // The state is read back from the caption, so setLevel's captions must stay exactly "&Show"
    // and "&Hide".
    if (Show1.caption() == "&Show")
        setLevel(2, "/\\", "V", "&Hide");
    else if (Show1.caption() == "&Hide")
        setLevel(1, "V", "V", "&Show");
}

void TForm1::gamepicClick()
{
    PictureSequence = 1;
}

void TForm1::cpupicClick()
{
    // A click out of order resets the sequence: game then FM-PAC gives 0, while game, machine,
    // FM-PAC gives 3, and the SCC click then shows toon2.
    PictureSequence = PictureSequence == 1 ? 2 : 0;
}

void TForm1::fmpicClick()
{
    PictureSequence = PictureSequence == 2 ? 3 : 0;
}

void TForm1::sccpicClick()
{
    if (PictureSequence == 3)
        toon2.setVisible(true);
    else
        PictureSequence = 0;
}

} // namespace fern
