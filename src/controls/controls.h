#pragma once

// Models of the window system's controls. Each keeps the control's state and its event rule, so
// the forms can be driven and checked without a window system. A view follows a model through
// observe(); the core never asks a view for anything.
//
// Event rules, the same for every control:
// - a program that sets a value (setItemIndex, setCaption, setText) runs no handler;
// - a player's action (choose, click, edit) runs the handler;
// - a track bar runs its change handler whenever its position changes, whoever moved it.

#include "controls/notifier.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace fern {

using Handler = std::function<void()>;

/// A colour as 0xRRGGBB.
using Rgb = std::uint32_t;

class ControlGroup;

class Control {
public:
    explicit Control(std::string name) : m_name(std::move(name)) {}
    /// A control of `group`, which then lists it.
    Control(ControlGroup& group, std::string name);
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control() = default;

    /// The control's name as the program's documents give it; views use it as objectName.
    const std::string& name() const { return m_name; }

    bool visible() const { return m_visible; }
    void setVisible(bool visible);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    /// Calls `listener` after every change of this control's state.
    [[nodiscard]] Notifier::Subscription observe(Notifier::Listener listener)
    {
        return m_notifier.subscribe(std::move(listener));
    }

protected:
    void changed() { m_notifier.notify(); }
    /// A player's pick of item `index` of `count`: when it is another valid item it becomes
    /// `current`, the views hear of it and `handler` runs.
    void pick(int& current, int index, int count, const Handler& handler);

private:
    std::string m_name;
    bool m_visible = true;
    bool m_enabled = true;
    Notifier m_notifier;
};

/// The controls of one window or one part of it, in the order they were made: a form's controls
/// join its group as they are declared, so views and tests can walk them all.
class ControlGroup {
public:
    ControlGroup() = default;
    ControlGroup(const ControlGroup&) = delete;
    ControlGroup& operator=(const ControlGroup&) = delete;

    const std::vector<Control*>& controls() const { return m_controls; }

protected:
    ~ControlGroup() = default;

private:
    friend class Control;
    std::vector<Control*> m_controls;
};

inline Control::Control(ControlGroup& group, std::string name) : m_name(std::move(name))
{
    group.m_controls.push_back(this);
}

class Label : public Control {
public:
    Label(std::string name, std::string caption) : Control(std::move(name)), m_caption(std::move(caption)) {}
    Label(ControlGroup& group, std::string name, std::string caption)
        : Control(group, std::move(name)), m_caption(std::move(caption)) {}
    const std::string& caption() const { return m_caption; }
    void setCaption(std::string caption);
    /// The text colour; none means the window's default.
    std::optional<Rgb> colour() const { return m_colour; }
    void setColour(std::optional<Rgb> colour);
    /// The text shown while the pointer rests on the label; empty for none.
    const std::string& hint() const { return m_hint; }
    void setHint(std::string hint);

    /// A player's click: runs the handler while the label can be reached.
    void click();
    Handler onClick;

private:
    std::string m_caption;
    std::optional<Rgb> m_colour;
    std::string m_hint;
};

class Edit : public Control {
public:
    explicit Edit(std::string name, std::string text = {}) : Control(std::move(name)), m_text(std::move(text)) {}
    Edit(ControlGroup& group, std::string name, std::string text = {})
        : Control(group, std::move(name)), m_text(std::move(text)) {}
    const std::string& text() const { return m_text; }
    /// Set by the program: no handler runs.
    void setText(std::string text);
    /// Typed by the player: the text changes and the change handler runs.
    void edit(std::string text);
    Handler onChange;

private:
    std::string m_text;
};

/// A multi-line text box; its text is a list of lines.
class Memo : public Control {
public:
    using Control::Control;
    const std::vector<std::string>& lines() const { return m_lines; }
    void setLines(std::vector<std::string> lines);

private:
    std::vector<std::string> m_lines;
};

class Button : public Control {
public:
    Button(std::string name, std::string caption) : Control(std::move(name)), m_caption(std::move(caption)) {}
    Button(ControlGroup& group, std::string name, std::string caption)
        : Control(group, std::move(name)), m_caption(std::move(caption)) {}
    const std::string& caption() const { return m_caption; }
    void setCaption(std::string caption);
    /// A player's click: runs the handler when the button can be reached.
    void click();
    Handler onClick;

private:
    std::string m_caption;
};

class MenuItem : public Button {
public:
    using Button::Button;
    bool checked() const { return m_checked; }
    void setChecked(bool checked);

private:
    bool m_checked = false;
};

/// A drop-down list. The option value is the index of the selected item, -1 while none is.
class Combo : public Control {
public:
    Combo(std::string name, std::vector<std::string> items, bool editable = false)
        : Control(std::move(name)), m_items(std::move(items)), m_editable(editable) {}
    Combo(ControlGroup& group, std::string name, std::vector<std::string> items, bool editable = false)
        : Control(group, std::move(name)), m_items(std::move(items)), m_editable(editable) {}

    const std::vector<std::string>& items() const { return m_items; }
    int count() const { return static_cast<int>(m_items.size()); }
    int itemIndex() const { return m_index; }
    /// The selected item's text (an editable combo: whatever it shows); empty without a selection.
    const std::string& text() const { return m_text; }
    bool editable() const { return m_editable; }

    /// Set by the program: an index outside the items selects nothing; no handler runs.
    void setItemIndex(int index);
    /// Set by the program (an editable combo's typed text; an item's text selects that item).
    void setText(std::string text);
    /// A player's pick: runs onPicked for every item picked, then the change handler when it
    /// selects another item than before.
    void choose(int index);
    /// A player's typing into an editable combo: runs the change handler.
    void edit(std::string text);
    Handler onChange;
    /// Every pick of the player, also of the item already selected.
    Handler onPicked;

private:
    std::vector<std::string> m_items;
    bool m_editable;
    int m_index = -1;
    std::string m_text;
};

/// A slider with an integer position kept within its range.
class TrackBar : public Control {
public:
    TrackBar(std::string name, int min, int max, int position)
        : Control(std::move(name)), m_min(min), m_max(max), m_position(position) {}
    TrackBar(ControlGroup& group, std::string name, int min, int max, int position)
        : Control(group, std::move(name)), m_min(min), m_max(max), m_position(position) {}
    int min() const { return m_min; }
    int max() const { return m_max; }
    int position() const { return m_position; }
    /// Clamps to the range; when the position changes, the change handler runs (by program or by
    /// player alike).
    void setPosition(int position);
    /// A maximum below the minimum is ignored; the position is clamped to a changed range.
    void setMax(int max);
    Handler onChange;

private:
    int m_min, m_max, m_position;
};

/// An up/down button pair.
class SpinButton : public Control {
public:
    using Control::Control;
    void clickUp();
    void clickDown();
    Handler onUpClick;
    Handler onDownClick;
};

/// A picture: the file it shows (empty: the picture stored with the window).
class Picture : public Control {
public:
    using Control::Control;
    const std::string& file() const { return m_file; }
    /// The file's content as it was read for this load; empty for the stored picture.
    const std::shared_ptr<const std::string>& content() const { return m_content; }
    /// Counts every load, so a view shows a file that was loaded again anew.
    int generation() const { return m_generation; }
    /// Shows `file`, whose `content` the caller has read and checked; an empty file and no
    /// content bring back the stored picture.
    void show(std::string file, std::shared_ptr<const std::string> content = nullptr);
    void click();
    void dblClick();
    Handler onClick;
    Handler onDblClick;

private:
    std::string m_file;
    std::shared_ptr<const std::string> m_content;
    int m_generation = 0;
};

/// A picture that moves: its top-left corner in its window's pixels.
class Sprite : public Picture {
public:
    Sprite(std::string name, int left, int top) : Picture(std::move(name)), m_left(left), m_top(top) {}
    Sprite(ControlGroup& group, std::string name, int left, int top)
        : Picture(group, std::move(name)), m_left(left), m_top(top) {}
    int left() const { return m_left; }
    int top() const { return m_top; }
    void moveTo(int left, int top);

private:
    int m_left, m_top;
};

class ProgressBar : public Control {
public:
    using Control::Control;
    int min() const { return m_min; }
    int max() const { return m_max; }
    int position() const { return m_position; }
    void setMin(int min);
    void setMax(int max);
    void setPosition(int position);

private:
    int m_min = 0, m_max = 100, m_position = 0;
};

/// A record navigator bar: ten buttons that move through and edit the table it is bound to.
class Navigator : public Control {
public:
    /// The buttons, in their order on the bar.
    enum class Key { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
    static constexpr int KeyCount = 10;
    using Control::Control;
    /// A player's click on one of the buttons: runs the handler while the bar can be reached.
    void click(Key key);
    std::function<void(Key)> onClick;
};

/// An event-loop timer; the view drives tick() at the interval while it is enabled.
class Timer : public Control {
public:
    Timer(std::string name, int intervalMs, bool enabled)
        : Control(std::move(name)), m_interval(intervalMs), m_enabled(enabled) {}
    Timer(ControlGroup& group, std::string name, int intervalMs, bool enabled)
        : Control(group, std::move(name)), m_interval(intervalMs), m_enabled(enabled) {}
    int interval() const { return m_interval; }
    bool running() const { return m_enabled; }
    void setRunning(bool running);
    void tick();
    /// `ticks` ticks that were not delivered one by one (the timer's window was hidden): a timer
    /// whose handler only copies state gets one tick; one that counts gets onCatchUp.
    void catchUp(long long ticks);
    Handler onTimer;
    std::function<void(long long)> onCatchUp;

private:
    int m_interval;
    bool m_enabled;
};

/// A top-level window: caption, outer height in pixels (0: as the content needs), shown or
/// hidden, default button and requests to come to the front.
class Window : public Control {
public:
    Window(std::string name, std::string caption) : Control(std::move(name)), m_caption(std::move(caption))
    {
        setVisible(false);
    }
    Window(ControlGroup& group, std::string name, std::string caption)
        : Control(group, std::move(name)), m_caption(std::move(caption))
    {
        setVisible(false);
    }
    const std::string& caption() const { return m_caption; }
    void setCaption(std::string caption);
    int height() const { return m_height; }
    void setHeight(int height);
    Button* defaultButton() const { return m_defaultButton; }
    void setDefaultButton(Button* button);
    /// How many times the program asked to bring the window to the front.
    int frontRequests() const { return m_frontRequests; }

    /// Shows the window, or brings it to the front when it is shown already.
    void show();
    /// Closes the window; for the side windows that only hides them.
    void close();
    void bringToFront();

private:
    std::string m_caption;
    int m_height = 0;
    Button* m_defaultButton = nullptr;
    int m_frontRequests = 0;
};

} // namespace fern
