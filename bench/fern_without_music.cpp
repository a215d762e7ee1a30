// The launcher with a player that plays nothing: bench/startup.sh's yardstick for what the music
// costs at start-up. Everything else is the program itself.
#include "app/application.h"
#include "platform/midi_player.h"

namespace {

class SilentPlayer final : public fern::MidiPlayer {
public:
    void setFileName(const std::string& path) override { m_fileName = path; }
    const std::string& fileName() const override { return m_fileName; }
    void open() override { m_mode = Open; }
    void play() override { m_mode = Playing; }
    void stop() override { m_mode = Stopped; }
    bool isOpen() const override { return m_mode != NotReady; }
    Mode mode() const override { return m_mode; }
    void prepare() override {}

private:
    std::string m_fileName;
    Mode m_mode = NotReady;
};

} // namespace

int main(int argc, char** argv)
{
    SilentPlayer silent;
    fern::AppOptions options;
    options.midi = &silent;
    // The launcher's own application directory, beside its program file in the build.
    options.applicationDirectory = FERN_APP_DIR "/";
    return fern::runApplication(argc, argv, options);
}
