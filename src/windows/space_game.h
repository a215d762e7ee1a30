#pragma once

#include "controls/controls.h"
#include "core/paths.h"

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

namespace fern {

class FileSystem;
class PictureLoader;

/// The keys the game reacts to; the keypad's digits count only as digits (Num Lock on).
enum class SpaceKey { Other, Escape, Space, Numpad1, Numpad2, Numpad3, Numpad4, Numpad6, Numpad7, Numpad8, Numpad9 };

/// Where the game finds the two icons a hit loads.
struct SpaceFiles {
    AppPaths paths;
    const FileSystem& files;
    const PictureLoader& pictures;
};

/// The space mini game: a craft steered with the keypad shoots at a wandering ufo. The sprites'
/// positions and the score live in the controls; the steps work on plain numbers and put them
/// back, so any number of ticks can be played at once.
class TSpace : public ControlGroup {
public:
    enum class Direction { Left, Right, Up, Down };
    /// The playing field in the window, as the window was designed.
    static constexpr int FieldLeft = 8, FieldTop = 40, FieldWidth = 681, FieldHeight = 450;
    /// Where a hit puts the ufo.
    static constexpr int HitLeft = 500, HitTop = 300;

    /// The random generator is seeded here, once.
    explicit TSpace(std::uint32_t seed = std::random_device{}());
    /// The creation step: the movement bounds, and where the icons come from.
    void FormCreate(SpaceFiles files);

    /// Esc hides the window, Space fires, the keypad's digits steer the craft 5 pixels.
    void FormKeyDown(SpaceKey key);
    /// The ufo starts, or moves on from where it stopped.
    void Start1Click();
    /// Hides the window; the game goes on.
    void Quit1Click();
    /// One ufo step.
    void Timer1Timer();
    /// One shot step.
    void shottimerTimer();
    /// `ticks` ticks of `clock` at once, leaving what that many ticks one by one would.
    void playTicks(long long ticks);

    Direction UfoDirection = Direction::Left;
    int MinLeft = 0;
    int MaxLeft = 0;
    int MinTop = 0;
    int MaxTop = 0;

    Window Space{*this, "Space", "Space"};
    Label Label1{*this, "Label1", "Label1"};
    Label Label2{*this, "Label2", "Label2"};
    Label Label3{*this, "Label3", "Label3"};
    Label Label4{*this, "Label4", "Label4"};
    /// The playing field; its caption is drawn in its middle.
    Label Panel1{*this, "Panel1", "pan"};
    /// Positions are inside the playing field. An empty file: the picture stored with the window.
    Sprite craft{*this, "craft", 104, 136};
    Sprite ufo{*this, "ufo", 488, 192};
    Sprite bullet1{*this, "bullet1", 584, 432};
    Label Label5{*this, "Label5", "Player score:"};
    Label score{*this, "score", "0"};
    /// The two 1 ms timers, at the platform's real rate for them.
    Timer Timer1{*this, "Timer1", 16, false};
    Timer shottimer{*this, "shottimer", 16, false};
    /// What the window system drives: each tick is a ufo step then a shot step, each while its
    /// timer runs, so a replay of many ticks meets the same hits and crashes as live play. It runs
    /// while either timer does.
    Timer clock{*this, "clock", 16, false};
    MenuItem Quit1{*this, "Quit1", "&Quit"};
    MenuItem Start1{*this, "Start1", "Start"};

private:
    /// The moving parts as plain numbers.
    struct Play {
        int ufoLeft, ufoTop, craftLeft, craftTop, shotLeft, shotTop, score;
        bool ufoRunning, shotRunning;
        bool stepped = false; ///< a step ran: the coordinate labels follow
        bool hit = false;
    };
    Play load() const;
    /// Puts `play` back into the controls; after a hit the ufo shows the icons, and a missing icon
    /// fails, once a run, after everything else is done.
    void store(const Play& play);
    void ufoStep(Play& play);
    static void shotStep(Play& play);
    void showHit();

    std::mt19937 m_random;
    std::optional<SpaceFiles> m_files;
    bool m_iconReported = false;
    std::vector<Notifier::Subscription> m_clockFollows;
};

} // namespace fern
