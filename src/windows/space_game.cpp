#include "windows/space_game.h"

#include "core/error.h"
#include "core/picture_files.h"

#include <string>

namespace fern {

namespace {

constexpr int Step = 5;
constexpr int ShotStep = 10;
constexpr int SpriteSize = 32;
/// The shot flies right for ever; far beyond anything it can hit it stops counting, so its left
/// position never overflows however long the game runs.
constexpr int FarRight = 1 << 30;

} // namespace

TSpace::TSpace(std::uint32_t seed) : m_random(seed)
{
    bullet1.setVisible(false);
    Quit1.onClick = [this] { Quit1Click(); };
    Start1.onClick = [this] { Start1Click(); };
    Timer1.onTimer = [this] { Timer1Timer(); };
    shottimer.onTimer = [this] { shottimerTimer(); };
    clock.onTimer = [this] { playTicks(1); };
    clock.onCatchUp = [this](long long ticks) { playTicks(ticks); };
    const auto followTimers = [this] { clock.setRunning(Timer1.running() || shottimer.running()); };
    m_clockFollows.push_back(Timer1.observe(followTimers));
    m_clockFollows.push_back(shottimer.observe(followTimers));
}

void TSpace::FormCreate(SpaceFiles files)
{
    UfoDirection = Direction::Left;
    MinLeft = 0;
    // The right bound takes off the field's left offset and a sprite's width, the bottom bound
    // only the top offset: the window was designed so.
    MaxLeft = FieldWidth - FieldLeft - SpriteSize;
    MinTop = 0;
    MaxTop = FieldHeight - FieldTop;
    m_files.emplace(std::move(files));
}

void TSpace::FormKeyDown(SpaceKey key)
{
    const int left = craft.left(), top = craft.top();
    switch (key) {
    case SpaceKey::Escape:
        Space.close();
        break;
    case SpaceKey::Space:
        bullet1.moveTo(left + SpriteSize, top + 11);
        bullet1.setVisible(true);
        shottimer.setRunning(true);
        break;
    // The bounds are tested before the step, so the craft may end up a step beyond one.
    case SpaceKey::Numpad4:
        if (left > MinLeft)
            craft.moveTo(left - Step, top);
        break;
    case SpaceKey::Numpad6:
        if (left < MaxLeft)
            craft.moveTo(left + Step, top);
        break;
    case SpaceKey::Numpad8:
        if (top > MinTop)
            craft.moveTo(left, top - Step);
        break;
    case SpaceKey::Numpad2:
        if (top < MaxTop)
            craft.moveTo(left, top + Step);
        break;
    // The diagonals know no bounds.
    case SpaceKey::Numpad7:
        craft.moveTo(left - Step, top - Step);
        break;
    case SpaceKey::Numpad9:
        craft.moveTo(left + Step, top - Step);
        break;
    case SpaceKey::Numpad1:
        craft.moveTo(left - Step, top + Step);
        break;
    case SpaceKey::Numpad3:
        craft.moveTo(left + Step, top + Step);
        break;
    case SpaceKey::Other:
        break;
    }
}

void TSpace::Start1Click()
{
    Timer1.setRunning(true);
}

void TSpace::Quit1Click()
{
    Space.close();
}

void TSpace::Timer1Timer()
{
    Play play = load();
    ufoStep(play);
    store(play);
}

void TSpace::shottimerTimer()
{
    Play play = load();
    shotStep(play);
    store(play);
}

void TSpace::playTicks(long long ticks)
{
    Play play = load();
    for (long long i = 0; i < ticks && (play.ufoRunning || play.shotRunning); ++i) {
        if (play.ufoRunning)
            ufoStep(play);
        if (play.shotRunning)
            shotStep(play);
    }
    store(play);
}

TSpace::Play TSpace::load() const
{
    return Play{ufo.left(),       ufo.top(),          craft.left(),        craft.top(),
                bullet1.left(),   bullet1.top(),      std::stoi(score.caption()),
                Timer1.running(), shottimer.running()};
}

void TSpace::ufoStep(Play& play)
{
    play.stepped = true;
    if (std::uniform_int_distribution<int>(0, 19)(m_random) == 5) {
        constexpr Direction turns[] = {Direction::Right, Direction::Left, Direction::Up, Direction::Down};
        UfoDirection = turns[std::uniform_int_distribution<int>(0, 3)(m_random)];
    }
    switch (UfoDirection) {
    case Direction::Left:
        play.ufoLeft -= Step;
        break;
    case Direction::Right:
        play.ufoLeft += Step;
        break;
    case Direction::Down:
        play.ufoTop += Step;
        break;
    case Direction::Up:
        play.ufoTop -= Step;
        break;
    }
    // A later rule overrides an earlier one.
    if (play.ufoLeft < MinLeft)
        UfoDirection = Direction::Right;
    if (play.ufoLeft > MaxLeft)
        UfoDirection = Direction::Left;
    if (play.ufoTop < MinTop)
        UfoDirection = Direction::Down;
    if (play.ufoTop > MaxTop)
        UfoDirection = Direction::Up;
    // The crash span reaches a sprite's width to both sides but only downwards from the ufo's top.
    if (play.ufoLeft <= play.craftLeft + SpriteSize && play.ufoLeft + SpriteSize >= play.craftLeft &&
        play.ufoTop <= play.craftTop && play.craftTop <= play.ufoTop + SpriteSize)
        play.ufoRunning = false;
}

void TSpace::shotStep(Play& play)
{
    play.stepped = true;
    if (play.shotLeft < FarRight)
        play.shotLeft += ShotStep;
    const auto hit = [&play] {
        ++play.score;
        play.ufoLeft = HitLeft;
        play.ufoTop = HitTop;
        play.hit = true;
    };
    if (play.ufoLeft == play.shotLeft && play.ufoTop <= play.shotTop && play.shotTop <= play.ufoTop + SpriteSize)
        hit();
    // Tested again on where the first test may have put the ufo.
    if (play.ufoLeft <= play.shotLeft + SpriteSize && play.ufoLeft + SpriteSize >= play.shotLeft &&
        play.ufoTop <= play.shotTop && play.shotTop <= play.ufoTop + SpriteSize)
        hit();
}

void TSpace::store(const Play& play)
{
    ufo.moveTo(play.ufoLeft, play.ufoTop);
    bullet1.moveTo(play.shotLeft, play.shotTop);
    score.setCaption(std::to_string(play.score));
    Timer1.setRunning(play.ufoRunning);
    shottimer.setRunning(play.shotRunning);
    if (play.stepped) {
        Label1.setCaption(std::to_string(play.ufoTop));
        Label2.setCaption(std::to_string(play.ufoLeft));
        Label3.setCaption(std::to_string(play.craftTop));
        Label4.setCaption(std::to_string(play.craftLeft));
    }
    if (play.hit)
        showHit();
}

void TSpace::showHit()
{
    if (!m_files)
        return;
    std::optional<Error> failure;
    for (const char* icon : {"boom.ico", "launcher.ico"}) {
        const std::string file = m_files->paths.find(m_files->files, {"images", icon});
        switch (showPicture(ufo, file, PictureFormat::Icon, m_files->files, m_files->pictures)) {
        case PictureLoader::Result::Ok:
            break;
        case PictureLoader::Result::CannotOpen:
            if (!failure)
                failure = cannotOpenFile(m_files->paths.path({"images", icon}));
            break;
        case PictureLoader::Result::NotValid:
            if (!failure)
                failure = Error("Icon image is not valid");
            break;
        }
    }
    // Reported once a run: a ufo hit again and again would otherwise raise a box each time.
    if (failure && !m_iconReported) {
        m_iconReported = true;
        throw *failure;
    }
}

} // namespace fern
