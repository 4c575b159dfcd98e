// Pads through the SDL backend, with SDL's own virtual joysticks standing in for real ones:
// plugged in and pulled out while the game runs, confirm on the bottom face button, mappings
// from the environment and from the saved-data folder, and the rumble.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/app/command_line.hpp"
#include "game/app/session.hpp"
#include "game/core/game.hpp"
#include "platform/sdl_backend.hpp"

namespace orb {
namespace {

namespace fs = std::filesystem;

fs::path freshDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path dir = fs::path(ORBIVANE_TEST_SCRATCH) / (std::string("pads-") + info->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

struct Motors {
    std::vector<std::pair<Uint16, Uint16>> calls;
};

int recordRumble(void* user, Uint16 low, Uint16 high) {
    static_cast<Motors*>(user)->calls.emplace_back(low, high);
    return 0;
}

// A virtual pad. `asController` gives it SDL's own mapping; without, SDL knows it only as a
// joystick with eight buttons, until a mapping names them.
class VirtualPad {
public:
    VirtualPad(bool asController, Motors* motors = nullptr) {
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = asController ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
        d.naxes = asController ? SDL_CONTROLLER_AXIS_MAX : 2;
        d.nbuttons = asController ? SDL_CONTROLLER_BUTTON_MAX : 8;
        d.vendor_id = 0x1234;
        d.product_id = asController ? 0x0001 : 0x0002;
        d.name = asController ? "Orbivane test controller" : "Orbivane test joystick";
        d.userdata = motors;
        if (motors) d.Rumble = &recordRumble;
        index_ = SDL_JoystickAttachVirtualEx(&d);
        if (index_ >= 0) stick_ = SDL_JoystickOpen(index_);
    }
    ~VirtualPad() { pullOut(); }
    bool attached() const { return stick_ != nullptr; }
    void press(int button, bool down) { SDL_JoystickSetVirtualButton(stick_, button, down ? 1 : 0); }
    std::string guid() const {
        char text[33];
        SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(stick_), text, sizeof text);
        return text;
    }
    void pullOut() {
        if (!stick_) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(stick_);
        SDL_JoystickClose(stick_);
        stick_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }

private:
    int index_ = -1;
    SDL_Joystick* stick_ = nullptr;
};

// The backend on SDL's off-screen video and dummy sound drivers.
class SdlPads : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The off-screen window never has the focus, and SDL drops pad input of windows
        // without it unless told otherwise.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        dir = freshDir();
    }
    // Opens the backend and looks for pads, as the windowed game does once its first frame shows.
    bool open(std::string& error) {
        if (!sdl.open([](int) -> std::shared_ptr<const Pcm> { return nullptr; }, dir.string(), error)) return false;
        sdl.openGamepads();
        return true;
    }
    // Polls a few times: SDL delivers device changes on its next event pump.
    void pollFrames(InputState& input, int n = 3) {
        for (int i = 0; i < n; ++i) {
            input.beginFrame();
            sdl.poll(input);
        }
    }
    fs::path dir;
    SdlBackend sdl;
};

TEST_F(SdlPads, PluggedInWorksAtOnceAndPulledOutIsSeen) {
    std::string error;
    ASSERT_TRUE(open(error)) << error;
    InputState input;
    pollFrames(input);
    ASSERT_FALSE(input.pad(0).connected);
    VirtualPad pad(true);
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    pollFrames(input);
    ASSERT_TRUE(input.pad(0).connected);
    pad.press(SDL_CONTROLLER_BUTTON_A, true);
    input.beginFrame();
    sdl.poll(input);
    EXPECT_TRUE(input.pad(0).buttons[std::size_t(PadButton::Face1)].pressed) << "confirm, the bottom face button";
    // SDL's virtual pads carry no labels; on Nintendo's own pads this keeps A where it sits,
    // not where its label says.
    EXPECT_FALSE(SDL_GetHintBoolean(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, SDL_TRUE));
    pad.pullOut();
    input.beginFrame();
    sdl.poll(input);
    EXPECT_TRUE(input.padUnplugged(0));
    EXPECT_FALSE(input.pad(0).connected);
    EXPECT_FALSE(input.pad(0).buttons[std::size_t(PadButton::Face1)].held) << "a pulled pad holds nothing";
}

// The whole way: a level on the SDL backend's input, a pad plugged in mid-run and then
// pulled out in the middle of the level, which pauses.
TEST_F(SdlPads, APadPulledOutMidLevelPausesTheGame) {
    std::string error;
    ASSERT_TRUE(open(error)) << error;
    auto options = parseCommandLine({"--headless", "--frames", "0", "--room", "level1", "--save-dir",
                                     (dir / "save").string()}, error);
    ASSERT_TRUE(options) << error;
    auto session = Session::create(*options, error);
    ASSERT_TRUE(session) << error;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) session->frame([this](InputState& in) { return sdl.poll(in); });
    };
    frames(5);
    VirtualPad pad(true);
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    frames(3);
    ASSERT_TRUE(session->game().input().pad(0).connected);
    EXPECT_EQ(session->game().g.pause, 0);
    pad.pullOut();
    frames(2);
    EXPECT_EQ(session->game().g.pause, 1);
}

// Mappings for a pad SDL does not know, each naming raw button 3 the bottom face button.
TEST_F(SdlPads, MappingsFromTheEnvironmentAndTheSavedDataFolder) {
    std::string guid;
    {
        // The pad's id, as SDL gives it, for the mapping line.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        VirtualPad probe(false);
        ASSERT_TRUE(probe.attached()) << SDL_GetError();
        guid = probe.guid();
        probe.pullOut();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    const std::string mapping = guid + ",Orbivane test joystick,a:b3,b:b2,x:b1,y:b0,start:b7,leftx:a0,lefty:a1,";
    for (const bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "gamecontrollerdb.txt" : "SDL_GAMECONTROLLERCONFIG");
        SdlBackend backend;
        if (fromFile) {
            unsetenv("SDL_GAMECONTROLLERCONFIG");
            std::ofstream(dir / "gamecontrollerdb.txt") << "# a player's own line\n" << mapping << "platform:Linux,\n";
        } else {
            setenv("SDL_GAMECONTROLLERCONFIG", mapping.c_str(), 1);
            fs::remove(dir / "gamecontrollerdb.txt");
        }
        std::string error;
        ASSERT_TRUE(backend.open([](int) -> std::shared_ptr<const Pcm> { return nullptr; }, dir.string(), error)) << error;
        backend.openGamepads();
        InputState input;
        VirtualPad pad(false);
        ASSERT_TRUE(pad.attached()) << SDL_GetError();
        for (int i = 0; i < 3; ++i) input.beginFrame(), backend.poll(input);
        ASSERT_TRUE(input.pad(0).connected) << "the mapping made the joystick a pad";
        pad.press(3, true);
        input.beginFrame();
        backend.poll(input);
        EXPECT_TRUE(input.pad(0).buttons[std::size_t(PadButton::Face1)].held);
        EXPECT_FALSE(input.pad(0).buttons[std::size_t(PadButton::Face4)].held);
    }
    unsetenv("SDL_GAMECONTROLLERCONFIG");
}

TEST_F(SdlPads, TheGamesRumbleReachesEveryPad) {
    std::string error;
    ASSERT_TRUE(open(error)) << error;
    Motors motors;
    VirtualPad pad(true, &motors);
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    InputState input;
    pollFrames(input);
    ASSERT_TRUE(input.pad(0).connected);
    pollFrames(input);
    EXPECT_TRUE(motors.calls.empty());
    input.requestRumble({0.5, 300});
    pollFrames(input, 1);
    ASSERT_FALSE(motors.calls.empty());
    EXPECT_NEAR(motors.calls.front().first, 0x7FFF, 1);
    EXPECT_NEAR(motors.calls.front().second, 0x7FFF, 1);
    EXPECT_FALSE(input.pendingRumble()) << "carried out once";
}

}  // namespace
}  // namespace orb
