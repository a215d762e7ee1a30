#include "msx/form1.h"

#include "core/scope_guard.h"
#include "settings/settings_codec.h"

namespace fern {

void TForm1::Save1Click()
{
    m_settings.write(settingsLine(*this));
}

void TForm1::SaveClose1Click()
{
    Save1Click();
    window.close();
}

void TForm1::LoadknopClick()
{
    const std::string text = m_settings.read();
    // The line shown must match the controls, also when the load stops half-way.
    const AtScopeExit rebuild([this] { linecreate(); });
    applySettings(*this, text);
    loadMachinePicture(computer.itemIndex());
    followSccPicture();
    followFmPicture();
}

} // namespace fern
