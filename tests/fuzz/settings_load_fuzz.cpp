// libFuzzer target: the settings loader fed any bytes at all.
//   build/fuzz/tests/settings_fuzz -max_total_time=600 -max_len=256

#include "fake_world.h"
#include "settings_invariants.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

struct Harness : fern::test::FakeWorld {
    Harness()
    {
        files.addFile("/FRONT/images/msx1.bmp", "BM");
        files.addFile("/FRONT/images/msx2.bmp", "BM");
        files.addFile("/FRONT/images/msx2plus.bmp", "BM");
        fern::StartUp startUp;
        startUp.applicationDirectory = "/FRONT/";
        startUp.startDirectory = "/";
        form = makeForm(startUp);
        form->FormCreate();
    }
    std::unique_ptr<fern::TForm1> form;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Harness harness;
    harness.files.files["/FRONT/settings.CFG"] = std::string(reinterpret_cast<const char*>(data), size);
    try {
        harness.form->LoadknopClick();
    } catch (const fern::Error&) {
        // A file that is not a settings line is refused with a message; that is fine.
    }
    if (const auto broken = fern::test::settingsInvariantBroken(*harness.form); !broken.empty()) {
        std::fprintf(stderr, "broken after load: %s\n", broken.c_str());
        std::abort();
    }
    harness.dialogs.shown.clear();
    return 0;
}
