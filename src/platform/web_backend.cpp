#include "platform/web_backend.hpp"

#include <emscripten.h>

#include <algorithm>

#include "base/screen.hpp"
#include "platform/dom_keys.hpp"
#include "platform/mixer_audio.hpp"

// The page's script (web/orbivane_page.js).
extern "C" {
void orbivane_present(const std::uint8_t* rgba, int scale);
void orbivane_set_fullscreen(int on);
void orbivane_rumble(double strength, int milliseconds);
}

namespace orb {

namespace {

constexpr int kStandardButtons = 17;  // the standard gamepad layout's buttons

// The page's window: the browser's own, so the scale that fits follows the page's size, and
// full screen is asked of the browser (which grants it at the player's next key or touch).
class WebWindow : public WindowService {
public:
    void setFullscreen(bool on) override {
        WindowService::setFullscreen(on);
        orbivane_set_fullscreen(on ? 1 : 0);
    }
    // Shown at the chosen scale, or in full screen at the largest that fits.
    int shownScale() const { return std::max(kMinWindowScale, fullscreen() ? largestScale() : std::min(scale(), largestScale())); }
};

// Our mixer, rendered by the page's audio. Sound time follows what the page plays; while the
// page plays nothing (no key or touch yet, or the browser holds its sound back) it follows the
// frames as in a run without a device, so no sound piles up to start at once later.
class WebAudio : public MixerAudio {
public:
    using MixerAudio::MixerAudio;
    void advanceFrame(double fps) override {
        if (!heard) MixerAudio::advanceFrame(fps);
    }
    bool heard = false;
};

}  // namespace

struct WebBackend::Impl {
    Impl(Mixer::Source source, int rate) : mixer(std::move(source), rate), audio(mixer) {}
    Mixer mixer;
    WebAudio audio;
    WebWindow window;
};

WebBackend::WebBackend(Mixer::Source source, int outputRate)
    : impl_(std::make_unique<Impl>(std::move(source), outputRate)),
      rgba_(std::size_t(kScreenWidth) * kScreenHeight * 4, 0) {
    for (std::size_t i = 3; i < rgba_.size(); i += 4) rgba_[i] = 255;
}

WebBackend::~WebBackend() = default;

AudioService& WebBackend::audio() { return impl_->audio; }
WindowService& WebBackend::window() { return impl_->window; }

void WebBackend::poll(InputState& input) {
    if (const auto r = input.takeRumble()) orbivane_rumble(r->strength, r->milliseconds);
    for (const PageEvent& e : events_) {
        switch (e.kind) {
        case PageEvent::Kind::key: input.setKey(e.code, e.down); break;
        case PageEvent::Kind::touchDown:
            if (e.finger) input.noteTouchScreen();
            input.touchDown(e.touch, e.x, e.y);
            break;
        case PageEvent::Kind::touchMove: input.touchMove(e.touch, e.x, e.y); break;
        case PageEvent::Kind::touchUp: input.touchUp(e.touch); break;
        case PageEvent::Kind::pad:
            if (!e.down) {
                input.setPadConnected(e.code, false);
                break;
            }
            input.setPadConnected(e.code, true);
            for (int i = 0; i < kStandardButtons; ++i)
                if (const auto b = padButtonFromStandardIndex(i)) input.setPadButton(e.code, *b, (e.buttons >> i) & 1u);
            input.setPadAxis(e.code, false, e.x);
            input.setPadAxis(e.code, true, e.y);
            break;
        case PageEvent::Kind::blur: input.releaseAll(); break;
        case PageEvent::Kind::touchScreen: input.noteTouchScreen(); break;
        }
    }
    events_.clear();
}

void WebBackend::present(const std::vector<Pixel>& canvas) {
    const std::size_t n = std::min(canvas.size(), rgba_.size() / 4);
    for (std::size_t i = 0; i < n; ++i) {
        const Pixel p = canvas[i];  // 0xAARRGGBB
        std::uint8_t* o = &rgba_[i * 4];
        o[0] = std::uint8_t(p >> 16), o[1] = std::uint8_t(p >> 8), o[2] = std::uint8_t(p), o[3] = std::uint8_t(p >> 24);
    }
    orbivane_present(rgba_.data(), impl_->window.shownScale());
}

void WebBackend::setViewport(int width, int height) { impl_->window.setUsableArea(std::max(1, width), std::max(1, height)); }

void WebBackend::setSoundHeard(bool heard) { impl_->audio.heard = heard; }

const float* WebBackend::mix(int frames) {
    mixed_.resize(std::size_t(std::max(0, frames)) * 2);
    if (frames > 0) impl_->mixer.render(mixed_.data(), frames);
    return mixed_.data();
}

std::uint64_t WebBackend::clockValue() const { return std::uint64_t(emscripten_get_now()); }

}  // namespace orb
