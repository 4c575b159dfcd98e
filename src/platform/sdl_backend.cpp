#include "platform/sdl_backend.hpp"

#include "platform/frame_pacing.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#if ORBIVANE_HAS_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include <fcntl.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

#include "base/screen.hpp"
#include "platform/atomic_file.hpp"
#include "platform/mixer_audio.hpp"
#include "platform/renderer_choice.hpp"
#include "platform/sdl_keys.hpp"
#include "platform/whole_scale.hpp"
#include "platform/window_fit.hpp"

namespace orb {

namespace {

constexpr int kAudioRate = kSampleRate;
constexpr int kAudioBufferFrames = 512;       // about 11.6 ms
constexpr double kTriggerHeld = 0.5;          // share of full pull that holds a trigger
constexpr double kSleepMarginSeconds = 0.0005; // wake this much before the deadline, then yield
constexpr long long kMouseTouchId = -1;
constexpr std::size_t kMaxMappingBytes = 16 << 20;  // the community gamepad list is far smaller

// Runs `open` with the process's stderr sent nowhere. The video and audio libraries under
// SDL print their own lines while probing for a display or a sound device; the game reports
// a missing one itself, in one line. Only used at start, before any other thread runs.
template <class Open>
auto quietly(Open open) {
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && nowhere >= 0) ::dup2(nowhere, STDERR_FILENO);
    if (nowhere >= 0) ::close(nowhere);
    auto result = open();
    if (saved >= 0) {
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
    }
    return result;
}

bool isHeadlessDriver(const char* driver) {
    return driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

// What a pad's buttons look like, by the type SDL knows it as; the rest look generic.
PadFamily familyOf(SDL_GameControllerType type) {
    switch (type) {
        case SDL_CONTROLLER_TYPE_XBOX360:
        case SDL_CONTROLLER_TYPE_XBOXONE: return PadFamily::xbox;
        case SDL_CONTROLLER_TYPE_PS3:
        case SDL_CONTROLLER_TYPE_PS4:
        case SDL_CONTROLLER_TYPE_PS5: return PadFamily::playStation;
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
#if SDL_VERSION_ATLEAST(2, 24, 0)
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
#endif
            return PadFamily::nintendo;
        default: return PadFamily::generic;
    }
}

bool buttonOf(Uint8 b, PadButton& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: out = PadButton::Face1; return true;
        case SDL_CONTROLLER_BUTTON_B: out = PadButton::Face2; return true;
        case SDL_CONTROLLER_BUTTON_X: out = PadButton::Face3; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = PadButton::Face4; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = PadButton::LShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = PadButton::RShoulder; return true;
        case SDL_CONTROLLER_BUTTON_BACK: out = PadButton::Select; return true;
        case SDL_CONTROLLER_BUTTON_START: out = PadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = PadButton::DpUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = PadButton::DpDown; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = PadButton::DpLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = PadButton::DpRight; return true;
        default: return false;
    }
}

double axisValue(Sint16 v) { return std::clamp(double(v) / 32767.0, -1.0, 1.0); }

#if ORBIVANE_HAS_X11
// The X display the window lives on, or null when it is not an X11 window.
Display* x11DisplayOf(SDL_Window* w) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    return info.info.x11.display;
}
#endif

// Whether a window manager looks after the window. Full screen is a request to it (SDL asks
// for it through _NET_WM_STATE); on a bare X server (a kiosk, a virtual screen) nobody
// answers and the window would stay small while SDL draws as if it filled the screen. Any
// display but X11 has its own compositor, so only X11 is asked.
bool windowManagerRuns(SDL_Window* w) {
#if ORBIVANE_HAS_X11
    Display* d = x11DisplayOf(w);
    if (!d) return true;
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int got = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format,
                                       &count, &after, &data);
    const bool found = got == Success && data != nullptr && count == 1;
    if (data) XFree(data);
    return found;
#else
    (void)w;
    return true;
#endif
}

// Whether the window's X server offers no way to draw with a graphics card (Xvfb, Xvnc, a
// server without a GPU driver): no DRI3 or DRI2 for Mesa, no NV-GLX for NVIDIA's own driver.
// OpenGL there is Mesa rasterizing on the processor, and merely trying it maps its ~90 MB for
// good, so the renderer is chosen without asking OpenGL.
bool xServerOffersNoGpu(SDL_Window* w) {
#if ORBIVANE_HAS_X11
    Display* d = x11DisplayOf(w);
    if (!d) return false;
    const auto has = [d](const char* name) {
        int opcode = 0, event = 0, error = 0;
        return XQueryExtension(d, name, &opcode, &event, &error) == True;
    };
    return !has("DRI3") && !has("DRI2") && !has("NV-GLX");
#else
    (void)w;
    return false;
#endif
}

// The GL_RENDERER string of the OpenGL context SDL's renderer made current, or "" when the
// renderer is not an OpenGL one.
std::string glRendererOf(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr || std::strncmp(info.name, "opengl", 6) != 0)
        return {};
    if (SDL_GL_GetCurrentContext() == nullptr) return {};
    constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

// SDL's software renderer, drawing straight into the window's own frame buffer (without the
// hint SDL would open a hidden OpenGL window to decide how to show it).
SDL_Renderer* softwareRenderer(SDL_Window* w) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
}

// Whether the player chose how SDL draws through its environment: a renderer by name, or a
// renderer behind the window's frame buffer (which SDL's software renderer would then use).
bool drawingAsked() {
    if (std::getenv("SDL_RENDER_DRIVER") != nullptr) return true;
    const char* framebuffer = std::getenv("SDL_FRAMEBUFFER_ACCELERATION");
    return framebuffer != nullptr && std::strcmp(framebuffer, "0") != 0 && SDL_strcasecmp(framebuffer, "false") != 0;
}

// A renderer for the window: the one the player asked for, else the accelerated one unless
// its OpenGL driver rasterizes on the processor, else software.
SDL_Renderer* createRenderer(SDL_Window* w) {
    const bool driverAsked = drawingAsked();
    if (!driverAsked && xServerOffersNoGpu(w))
        if (SDL_Renderer* r = softwareRenderer(w)) return r;  // else whatever SDL can make
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED);
    if (r && !driverAsked && isSoftwareGlRenderer(glRendererOf(r))) {
        SDL_DestroyRenderer(r);  // a window holds one renderer at a time
        if (SDL_Renderer* software = softwareRenderer(w)) return software;
        r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED);
    }
    return r ? r : softwareRenderer(w);
}

// Calls into the mixer under the audio device's lock; synthesis happens before the lock.
class SdlAudio : public AudioService {
public:
    SdlAudio(Mixer& mixer, SDL_AudioDeviceID dev, Mixer::Source source) : mixer_(mixer), dev_(dev), source_(std::move(source)) {}
    void play(int sound, bool loop) override {
        source_(sound);
        Lock l(dev_);
        mixer_.play(sound, loop);
    }
    void stop(int sound) override { Lock l(dev_); mixer_.stop(sound); }
    bool isPlaying(int sound) const override { Lock l(dev_); return mixer_.isPlaying(sound); }
    void setGain(int sound, double gain) override { Lock l(dev_); mixer_.setGain(sound, gain); }
    void fadeGain(int sound, double gain, double ms) override { Lock l(dev_); mixer_.fadeGain(sound, gain, ms); }
    std::vector<PlayingSound> playing() const override {
        Lock l(dev_);
        std::vector<PlayingSound> out;
        for (const auto& v : mixer_.playing()) out.push_back({v.id, v.gain, v.loop});
        return out;
    }

private:
    struct Lock {
        explicit Lock(SDL_AudioDeviceID d) : d_(d) { SDL_LockAudioDevice(d_); }
        ~Lock() { SDL_UnlockAudioDevice(d_); }
        SDL_AudioDeviceID d_;
    };
    Mixer& mixer_;
    SDL_AudioDeviceID dev_;
    Mixer::Source source_;
};

class SdlWindow : public WindowService {
public:
    SdlWindow(SDL_Window* w, bool windowManager) : w_(w), windowManager_(windowManager) {}
    // The stored setting stays as asked; only the window is made smaller when the display
    // cannot show it whole.
    void setScale(int scale) override {
        WindowService::setScale(scale);
        if (fullscreen() && !windowManager_) return;  // takes effect when full screen ends
        SDL_SetWindowSize(w_, kScreenWidth * this->scale(), kScreenHeight * this->scale());
    }
    int largestScale() const override {
        SDL_Rect usable{};
        const int display = SDL_GetWindowDisplayIndex(w_);
        if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) usable = {};
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(w_, &top, &left, &bottom, &right) == 0) {
            usable.w -= left + right;
            usable.h -= top + bottom;
        }
        return fittingWindowScale(kMaxWindowScale, kScreenWidth, kScreenHeight, usable.w, usable.h);
    }
    void setFullscreen(bool on) override {
        const bool was = fullscreen();
        WindowService::setFullscreen(on);
        if (windowManager_) {
            SDL_SetWindowFullscreen(w_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            return;
        }
        // Without a window manager the game covers the display itself: a borderless window
        // of the display's size at its corner, and back to the chosen scale, centred.
        if (on == was) return;
        SDL_SetWindowBordered(w_, on ? SDL_FALSE : SDL_TRUE);
        SDL_Rect bounds{};
        const int display = SDL_GetWindowDisplayIndex(w_);
        if (on && display >= 0 && SDL_GetDisplayBounds(display, &bounds) == 0) {
            SDL_SetWindowPosition(w_, bounds.x, bounds.y);
            SDL_SetWindowSize(w_, bounds.w, bounds.h);
        } else if (!on) {
            setScale(scale());
            SDL_SetWindowPosition(w_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
    }
    void centre() override {
        WindowService::centre();
        if (fullscreen() && !windowManager_) return;
        SDL_SetWindowPosition(w_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }

private:
    SDL_Window* w_;
    bool windowManager_;
};

}  // namespace

struct SdlBackend::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_AudioDeviceID audioDev = 0;
    std::unique_ptr<Mixer> mixer;
    std::unique_ptr<AudioService> audio;
    std::unique_ptr<SdlWindow> windowService;
    SDL_GameController* pads[kPadSlots] = {};
    SDL_JoystickID padIds[kPadSlots] = {-1, -1, -1, -1};
    CanvasPlace canvasPlace = letterbox(kScreenWidth, kScreenHeight, kScreenWidth, kScreenHeight);
    // Where the processor would do the scaling anyway, the game enlarges the picture itself
    // straight into the window's pixels; no renderer is kept then.
    bool ownScaling = false;
    SDL_Surface* lastSurface = nullptr;  // the window surface the borders were drawn in
    std::vector<Pixel> shownCanvas;      // the picture in it
    int lastSurfaceW = 0, lastSurfaceH = 0;
    // Showing frames on the display's vertical blank: how many blanks a 60 Hz frame lasts (0 off).
    int vsyncBlanks = 0;
    bool vsyncAsked = false, vsyncChecked = false;
    double lastFps = 60;
    Uint64 deadline = 0;
    bool shown = false;
    bool mouseDown = false;
    std::string padMappings;  // gamecontrollerdb.txt of the saved-data folder, for openGamepads

    static void audioCallback(void* user, Uint8* stream, int len) {
        auto* self = static_cast<Impl*>(user);
        self->mixer->render(reinterpret_cast<float*>(stream), len / int(2 * sizeof(float)));
    }

    int slotOf(SDL_JoystickID id) const {
        for (int i = 0; i < kPadSlots; ++i)
            if (padIds[i] == id) return i;
        return -1;
    }

    void padAdded(int deviceIndex, InputState& input) {
        if (!SDL_IsGameController(deviceIndex)) return;
        SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
        if (slotOf(id) >= 0) return;
        for (int i = 0; i < kPadSlots; ++i) {
            if (pads[i]) continue;
            pads[i] = SDL_GameControllerOpen(deviceIndex);
            if (!pads[i]) return;
            padIds[i] = id;
            input.setPadFamily(i, familyOf(SDL_GameControllerGetType(pads[i])));
            input.setPadConnected(i, true);
            return;
        }
    }

    void padRemoved(SDL_JoystickID id, InputState& input) {
        int slot = slotOf(id);
        if (slot < 0) return;
        SDL_GameControllerClose(pads[slot]);
        pads[slot] = nullptr;
        padIds[slot] = -1;
        input.setPadConnected(slot, false);
    }

    // Pads without motors refuse; nothing else happens then.
    void rumble(const RumbleRequest& r) {
        const auto speed = Uint16(std::lround(std::clamp(r.strength, 0.0, 1.0) * 0xFFFF));
        const auto ms = Uint32(std::max(0, r.milliseconds));
        for (SDL_GameController* p : pads)
            if (p) SDL_GameControllerRumble(p, speed, speed, ms);
    }

    // The drawable's size in pixels, which differs from the window's units on a high-density screen.
    void outputSize(int& w, int& h) const {
        if (ownScaling)
            SDL_GetWindowSizeInPixels(window, &w, &h);
        else
            SDL_GetRendererOutputSize(renderer, &w, &h);
    }

    // The game's own scaling: the picture at the largest whole scale, centred in the window
    // surface; the black borders are drawn only when the surface is new (a changed window).
    void presentScaled(const std::vector<Pixel>& canvas) {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface || surface->format->BytesPerPixel != 4) return;
        canvasPlace = letterbox(surface->w, surface->h, kScreenWidth, kScreenHeight);
        const CanvasPlace& p = canvasPlace;
        const bool fresh = surface != lastSurface || surface->w != lastSurfaceW || surface->h != lastSurfaceH;
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
        if (fresh) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        const std::ptrdiff_t pitch = surface->pitch / 4;
        // Rows the same as in the picture shown last are already in the window.
        const bool same = !fresh && shownCanvas.size() == canvas.size();
        int firstRow = kScreenHeight, endRow = 0;
        if (p.x >= 0 && p.y >= 0) {
            auto* dst = static_cast<std::uint32_t*>(surface->pixels) + p.y * pitch + p.x;
            const std::size_t rowBytes = kScreenWidth * sizeof(Pixel);
            for (int y = 0; y < kScreenHeight;) {
                auto changed = [&](int row) {
                    const std::size_t at = std::size_t(row) * kScreenWidth;
                    return !same || std::memcmp(&canvas[at], &shownCanvas[at], rowBytes) != 0;
                };
                if (!changed(y)) {
                    ++y;
                    continue;
                }
                int e = y + 1;
                while (e < kScreenHeight && changed(e)) ++e;
                scaleWhole(&canvas[std::size_t(y) * kScreenWidth], kScreenWidth, e - y, p.scale, dst + y * p.scale * pitch,
                           pitch);
                firstRow = std::min(firstRow, y), endRow = e;
                y = e;
            }
        } else {
            scaleClipped(canvas, surface, p);  // a window smaller than the picture shows its middle
            firstRow = 0, endRow = kScreenHeight;
        }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        shownCanvas = canvas;
        lastSurface = surface, lastSurfaceW = surface->w, lastSurfaceH = surface->h;
        if (fresh) {
            SDL_UpdateWindowSurface(window);
            return;
        }
        if (firstRow >= endRow) return;  // nothing changed
        const int top = std::max(p.y + firstRow * p.scale, 0), bottom = std::min(p.y + endRow * p.scale, surface->h);
        const SDL_Rect changedRows{std::max(p.x, 0), top, std::min(p.width, surface->w), bottom - top};
        SDL_UpdateWindowSurfaceRects(window, &changedRows, 1);
    }

    // Each window pixel the picture covers picks its picture pixel.
    static void scaleClipped(const std::vector<Pixel>& canvas, SDL_Surface* surface, const CanvasPlace& p) {
        const std::ptrdiff_t pitch = surface->pitch / 4;
        auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
        for (int y = std::max(p.y, 0); y < std::min(p.y + p.height, surface->h); ++y)
            for (int x = std::max(p.x, 0); x < std::min(p.x + p.width, surface->w); ++x)
                pixels[y * pitch + x] =
                    canvas[std::size_t((y - p.y) / p.scale) * kScreenWidth + std::size_t((x - p.x) / p.scale)];
    }

    void useOwnScaling();
    bool scaleIntoSurface();

    // The vertical blank is used where a card draws the window and the display runs at 60 Hz
    // or a whole multiple of it; anywhere else the timer paces the frames.
    void checkVsync(bool asked) {
        if (vsyncChecked && asked == vsyncAsked) return;
        vsyncChecked = true, vsyncAsked = asked, vsyncBlanks = 0;
        if (ownScaling || !renderer) return;
        SDL_DisplayMode mode{};
        const int display = SDL_GetWindowDisplayIndex(window);
        const int blanks = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? blanksPerFrame(mode.refresh_rate) : 0;
        const bool on = asked && blanks > 0 && SDL_RenderSetVSync(renderer, 1) == 0;
        if (!on) SDL_RenderSetVSync(renderer, 0);
        vsyncBlanks = on ? blanks : 0;
    }

    // A point in window units (mouse, touch) on the 384x216 screen, through the border.
    bool toCanvas(double wx, double wy, double& cx, double& cy) const {
        int ww = 0, wh = 0, rw = 0, rh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        outputSize(rw, rh);
        CanvasPoint p;
        if (!windowToCanvas(canvasPlace, kScreenWidth, kScreenHeight, ww, wh, rw, rh, wx, wy, p)) return false;
        cx = p.x, cy = p.y;
        return true;
    }

    void finger(const SDL_TouchFingerEvent& f, InputState& input) {
        // Touchpads report positions on the pad, not on the window: only screens count.
        if (SDL_GetTouchDeviceType(f.touchId) != SDL_TOUCH_DEVICE_DIRECT) return;
        input.noteTouchScreen();
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        double cx, cy;
        if (!toCanvas(f.x * w, f.y * h, cx, cy)) return;
        long long id = (long long)f.fingerId;
        if (f.type == SDL_FINGERDOWN) input.touchDown(id, cx, cy);
        if (f.type == SDL_FINGERMOTION) input.touchMove(id, cx, cy);
        if (f.type == SDL_FINGERUP) input.touchUp(id);
    }

    void mouse(int x, int y, InputState& input, int what) {
        double cx, cy;
        if (!toCanvas(x, y, cx, cy)) return;
        if (what == 1) input.touchDown(kMouseTouchId, cx, cy), mouseDown = true;
        if (what == 0 && mouseDown) input.touchMove(kMouseTouchId, cx, cy);
        if (what == -1) input.touchUp(kMouseTouchId), mouseDown = false;
    }
};

SdlBackend::SdlBackend() : impl_(std::make_unique<Impl>()) {}

SdlBackend::~SdlBackend() {
    if (impl_->audioDev) SDL_CloseAudioDevice(impl_->audioDev);
    for (auto* p : impl_->pads)
        if (p) SDL_GameControllerClose(p);
    if (impl_->texture) SDL_DestroyTexture(impl_->texture);
    if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    SDL_Quit();
}

// glibc raises its threshold for giving large blocks their own mapping each time such a block
// is freed, so after the first music track is made the next tracks' buffers come from the
// heap, which keeps their pages after they are let go. A fixed threshold gives every block
// of 256 KiB or more back to the system when it is freed.
static void returnLargeBlocksWhenFreed() {
#if defined(__GLIBC__)
    constexpr int kLargeBlockBytes = 256 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
#endif
}

bool SdlBackend::open(Mixer::Source source, const std::string& saveDir, std::string& error) {
    returnLargeBlocksWhenFreed();
    // The window carries the launcher entry's id (X11 class, Wayland app id) so a desktop
    // shows it under the game's icon; a value the player set in the environment wins.
    setenv("SDL_VIDEO_X11_WMCLASS", ORBIVANE_APP_ID, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", ORBIVANE_APP_ID, 0);
    SDL_SetHint(SDL_HINT_APP_NAME, "Orbivane");
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // With no display SDL falls back to drawing off screen, where the game would run unseen
    // for ever; only a player who asks for such a driver by name gets one.
    const bool driverAsked = std::getenv("SDL_VIDEODRIVER") != nullptr;
    const bool started = quietly([] { return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0; });
    if (!started || SDL_GetNumVideoDisplays() < 1 || (!driverAsked && isHeadlessDriver(SDL_GetCurrentVideoDriver()))) {
        error = "no display found (is DISPLAY or WAYLAND_DISPLAY set?); --headless runs without one";
        return false;
    }
    Impl& m = *impl_;
    // Read by our own file layer, which never blocks on a pipe in the file's place.
    const std::optional<std::string> mappings = readWholeFile(saveDir + "/gamecontrollerdb.txt");
    if (mappings && mappings->size() <= kMaxMappingBytes) m.padMappings = *mappings;
    m.window = SDL_CreateWindow("Orbivane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * 4,
                                kScreenHeight * 4, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m.window) return error = std::string("cannot open a window: ") + SDL_GetError(), false;
    // Where no graphics card can draw, the picture goes straight into the window surface
    // without making SDL's software renderer first (and giving it up at once).
    const bool processorDraws = !drawingAsked() && xServerOffersNoGpu(m.window);
    if (!processorDraws || !m.scaleIntoSurface()) {
        m.renderer = createRenderer(m.window);
        if (!m.renderer) return error = std::string("cannot draw in the window: ") + SDL_GetError(), false;
        m.texture = SDL_CreateTexture(m.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                      kScreenHeight);
        if (!m.texture) return error = std::string("cannot make the canvas texture: ") + SDL_GetError(), false;
        m.useOwnScaling();
    }
    m.windowService = std::make_unique<SdlWindow>(m.window, windowManagerRuns(m.window));
    m.mixer = std::make_unique<Mixer>(source, kAudioRate);

    // Sound is optional: without a device the game says so once and runs silent.
    m.audioDev = quietly([&m] {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_AudioDeviceID(0);
        SDL_AudioSpec want{}, have{};
        want.freq = kAudioRate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = kAudioBufferFrames;
        want.callback = &Impl::audioCallback;
        want.userdata = &m;
        return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    });
    if (m.audioDev) {
        m.audio = std::make_unique<SdlAudio>(*m.mixer, m.audioDev, source);
        SDL_PauseAudioDevice(m.audioDev, 0);
    } else {
        std::fprintf(stderr, "orbivane: no sound device found; playing without sound\n");
        m.audio = std::make_unique<MixerAudio>(*m.mixer);
    }
    m.deadline = SDL_GetPerformanceCounter();
    return true;
}

// Whether the machine has a touch screen, asked after the events are in, in every poll
// until one is seen: the first poll comes before the first frame is drawn, so a touch screen
// found at start shows the touch forms from the first frame, and one that the system
// announces a little later (some report their devices with the first events) from then on.
static void noteTouchDevices(InputState& input) {
    if (input.touchScreen()) return;
    for (int i = 0; i < SDL_GetNumTouchDevices(); ++i)
        if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) input.noteTouchScreen();
}

// SDL's software renderer clears the window and scales the picture pixel by pixel on every
// frame; writing the enlarged picture into the window surface ourselves does the same work
// in plain row copies, so the renderer is given up where it is the software one. A surface
// of another pixel format keeps the renderer.
void SdlBackend::Impl::useOwnScaling() {
    Impl& m = *this;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(m.renderer, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE)) return;
    SDL_DestroyTexture(m.texture);
    SDL_DestroyRenderer(m.renderer);
    m.texture = nullptr, m.renderer = nullptr;
    if (m.scaleIntoSurface()) return;
    m.renderer = softwareRenderer(m.window);
    if (m.renderer)
        m.texture = SDL_CreateTexture(m.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                      kScreenHeight);
}

// Whether the window surface takes the enlarged picture as it is (32-bit XRGB or ARGB); if
// so the game scales into it from now on. The surface is SDL's plain one in memory, as for
// its software renderer (without the hint SDL would open a hidden OpenGL window to decide).
bool SdlBackend::Impl::scaleIntoSurface() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    const Uint32 format = surface ? surface->format->format : 0;
    ownScaling = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
    return ownScaling;
}

void SdlBackend::openGamepads() {
    Impl& m = *impl_;
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) || !quietly([] { return SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }))
        return;
    if (!m.padMappings.empty())
        SDL_GameControllerAddMappingsFromRW(SDL_RWFromConstMem(m.padMappings.data(), int(m.padMappings.size())), 1);
    std::string().swap(m.padMappings);
}

bool SdlBackend::poll(InputState& input) {
    Impl& m = *impl_;
    if (const auto r = input.takeRumble()) m.rumble(*r);
    SDL_Event ev;
    bool running = true;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT: running = false; break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (!ev.key.repeat) input.setKey(keyCodeOf(ev.key.keysym), ev.type == SDL_KEYDOWN);
                break;
            case SDL_CONTROLLERDEVICEADDED: m.padAdded(ev.cdevice.which, input); break;
            case SDL_CONTROLLERDEVICEREMOVED: m.padRemoved(ev.cdevice.which, input); break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                PadButton b;
                int slot = m.slotOf(ev.cbutton.which);
                if (slot >= 0 && buttonOf(ev.cbutton.button, b))
                    input.setPadButton(slot, b, ev.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                int slot = m.slotOf(ev.caxis.which);
                if (slot < 0) break;
                double v = axisValue(ev.caxis.value);
                switch (ev.caxis.axis) {
                    case SDL_CONTROLLER_AXIS_LEFTX: input.setPadAxis(slot, false, v); break;
                    case SDL_CONTROLLER_AXIS_LEFTY: input.setPadAxis(slot, true, v); break;
                    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: input.setPadButton(slot, PadButton::LTrigger, v > kTriggerHeld); break;
                    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: input.setPadButton(slot, PadButton::RTrigger, v > kTriggerHeld); break;
                    default: break;
                }
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: m.finger(ev.tfinger, input); break;
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT) m.mouse(ev.button.x, ev.button.y, input, 1);
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which != SDL_TOUCH_MOUSEID) m.mouse(ev.motion.x, ev.motion.y, input, 0);
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT) m.mouse(ev.button.x, ev.button.y, input, -1);
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.releaseAll();
                // Uncovered or resized: what the window showed may be gone, so all of it is drawn again.
                if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    m.lastSurface = nullptr;
                break;
            default: break;
        }
    }
    noteTouchDevices(input);
    return running;
}

void SdlBackend::present(const std::vector<Pixel>& canvas) {
    Impl& m = *impl_;
    // Shown with its first frame, not before (no empty window at start). Mapped before that
    // frame is drawn: what is drawn into a window not yet on the screen is lost, and the
    // player would see black until the second frame.
    if (!m.shown) {
        SDL_ShowWindow(m.window);
        m.shown = true;
    }
    if (m.ownScaling) {
        m.presentScaled(canvas);
    } else if (m.renderer && m.texture) {
        m.checkVsync(m.windowService->vsync());
        SDL_UpdateTexture(m.texture, nullptr, canvas.data(), kScreenWidth * int(sizeof(Pixel)));
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(m.renderer, &w, &h);
        // The drawable's pixels, not the window's units: on a high-density screen they differ.
        m.canvasPlace = letterbox(w, h, kScreenWidth, kScreenHeight);
        const SDL_Rect place{m.canvasPlace.x, m.canvasPlace.y, m.canvasPlace.width, m.canvasPlace.height};
        // On a display faster than 60 Hz a frame is shown for as many blanks as make 1/60 s.
        const int blanks = m.vsyncBlanks > 0 && m.lastFps == kDefaultFrameRate ? m.vsyncBlanks : 1;
        for (int i = 0; i < blanks; ++i) {
            SDL_SetRenderDrawColor(m.renderer, 0, 0, 0, 255);
            SDL_RenderClear(m.renderer);
            SDL_RenderCopy(m.renderer, m.texture, nullptr, &place);
            SDL_RenderPresent(m.renderer);
        }
    }
    // Music the player no longer hears lets go of its samples; a track made meanwhile joins in.
    std::vector<std::shared_ptr<const Pcm>> released;
    if (m.audioDev) SDL_LockAudioDevice(m.audioDev);
    m.mixer->refreshSources(released);
    if (m.audioDev) SDL_UnlockAudioDevice(m.audioDev);
}

void SdlBackend::pace(double fps) {
    Impl& m = *impl_;
    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 now = SDL_GetPerformanceCounter();
    m.lastFps = fps;
    // At 60 frames a second the vertical blank, when used, already spaced the frames.
    if (m.vsyncBlanks > 0 && fps == kDefaultFrameRate) {
        m.deadline = now;
        return;
    }
    // Far behind (a stall, a dragged window): nextDeadline counts again from now instead of racing.
    m.deadline = nextDeadline(m.deadline, now, freq, fps);
    const Uint64 margin = Uint64(kSleepMarginSeconds * double(freq));
    while ((now = SDL_GetPerformanceCounter()) < m.deadline) {
        Uint64 left = m.deadline - now;
        // A precise sleep up to the margin (SDL_Delay only counts whole milliseconds), then
        // yielding for the last half millisecond.
        if (left > margin)
            std::this_thread::sleep_for(std::chrono::nanoseconds(Sint64(double(left - margin) * 1e9 / double(freq))));
        else
            SDL_Delay(0);
    }
}

std::uint64_t SdlBackend::clockValue() const { return SDL_GetTicks64(); }

AudioService& SdlBackend::audio() { return *impl_->audio; }
bool SdlBackend::hasSoundDevice() const { return impl_->audioDev != 0; }
WindowService& SdlBackend::window() { return *impl_->windowService; }

}  // namespace orb
