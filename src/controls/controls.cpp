#include "controls/controls.h"

#include <algorithm>

namespace fern {

namespace {
void run(const Handler& handler)
{
    if (handler)
        handler();
}
} // namespace

void Control::setVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    changed();
}

void Control::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    changed();
}

void Control::pick(int& current, int index, int count, const Handler& handler)
{
    if (index < 0 || index >= count || index == current)
        return;
    current = index;
    changed();
    run(handler);
}

void Label::setCaption(std::string caption)
{
    if (m_caption == caption)
        return;
    m_caption = std::move(caption);
    changed();
}

void Label::setColour(std::optional<Rgb> colour)
{
    if (m_colour == colour)
        return;
    m_colour = colour;
    changed();
}

void Label::setHint(std::string hint)
{
    if (m_hint == hint)
        return;
    m_hint = std::move(hint);
    changed();
}

void Label::click()
{
    if (visible() && enabled())
        run(onClick);
}

void Edit::setText(std::string text)
{
    if (m_text == text)
        return;
    m_text = std::move(text);
    changed();
}

void Edit::edit(std::string text)
{
    if (m_text == text)
        return;
    m_text = std::move(text);
    changed();
    run(onChange);
}

void Memo::setLines(std::vector<std::string> lines)
{
    m_lines = std::move(lines);
    changed();
}

void Button::setCaption(std::string caption)
{
    if (m_caption == caption)
        return;
    m_caption = std::move(caption);
    changed();
}

void Button::click()
{
    if (visible() && enabled())
        run(onClick);
}

void Navigator::click(Key key)
{
    if (visible() && enabled() && onClick)
        onClick(key);
}

void MenuItem::setChecked(bool checked)
{
    if (m_checked == checked)
        return;
    m_checked = checked;
    changed();
}

void Combo::setItemIndex(int index)
{
    if (index < 0 || index >= count())
        index = -1;
    m_index = index;
    m_text = index >= 0 ? m_items[static_cast<std::size_t>(index)] : std::string();
    changed();
}

void Combo::setText(std::string text)
{
    const auto it = std::find(m_items.begin(), m_items.end(), text);
    m_index = it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
    m_text = std::move(text);
    changed();
}

void Combo::choose(int index)
{
    if (index < 0 || index >= count())
        return;
    run(onPicked);
    if (index == m_index)
        return;
    setItemIndex(index);
    run(onChange);
}

void Combo::edit(std::string text)
{
    setText(std::move(text));
    run(onChange);
}

void TrackBar::setPosition(int position)
{
    position = std::clamp(position, m_min, m_max);
    if (position == m_position)
        return;
    m_position = position;
    changed();
    run(onChange);
}

void TrackBar::setMax(int max)
{
    if (max < m_min || max == m_max)
        return;
    m_max = max;
    changed();
    setPosition(m_position);
}

void SpinButton::clickUp()
{
    if (visible() && enabled())
        run(onUpClick);
}

void SpinButton::clickDown()
{
    if (visible() && enabled())
        run(onDownClick);
}

void Picture::show(std::string file, std::shared_ptr<const std::string> content)
{
    m_file = std::move(file);
    m_content = std::move(content);
    ++m_generation;
    changed();
}

void Picture::click()
{
    run(onClick);
}

void Picture::dblClick()
{
    run(onDblClick);
}

void ProgressBar::setMin(int min)
{
    m_min = min;
    changed();
}

void ProgressBar::setMax(int max)
{
    m_max = max;
    changed();
}

void ProgressBar::setPosition(int position)
{
    m_position = std::clamp(position, m_min, std::max(m_min, m_max));
    changed();
}

void Timer::setRunning(bool running)
{
    if (m_enabled == running)
        return;
    m_enabled = running;
    changed();
}

void Timer::tick()
{
    if (m_enabled)
        run(onTimer);
}

void Timer::catchUp(long long ticks)
{
    if (!m_enabled || ticks <= 0)
        return;
    if (onCatchUp)
        onCatchUp(ticks);
    else
        run(onTimer);
}

void Sprite::moveTo(int left, int top)
{
    if (left == m_left && top == m_top)
        return;
    m_left = left;
    m_top = top;
    changed();
}

void Window::setCaption(std::string caption)
{
    if (m_caption == caption)
        return;
    m_caption = std::move(caption);
    changed();
}

void Window::setHeight(int height)
{
    if (m_height == height)
        return;
    m_height = height;
    changed();
}

void Window::setDefaultButton(Button* button)
{
    if (m_defaultButton == button)
        return;
    m_defaultButton = button;
    changed();
}

void Window::show()
{
    if (visible()) {
        bringToFront();
        return;
    }
    setVisible(true);
}

void Window::close()
{
    setVisible(false);
}

void Window::bringToFront()
{
    ++m_frontRequests;
    changed();
}

} // namespace fern
