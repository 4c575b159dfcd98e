// Orbivane in a browser page: the game on the web backend, stepped from the page's refreshes.
// The page's script (web/orbivane_page.js) owns the loop and the events; it calls the
// functions below, and the game calls the script back through the backend.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "art/sound_bank.hpp"
#include "game/app/session.hpp"
#include "game/core/game.hpp"
#include "game/core/state_hash.hpp"
#include "platform/dom_keys.hpp"
#include "platform/frame_accumulator.hpp"
#include "platform/web_backend.hpp"

extern "C" {
int orbivane_audio_rate(void);
int orbivane_test_mode(void);  // 0 play, 1 ?test, 2 ?test&fast
// ?test's room=, set= and seed=, as command-line arguments one a line (the caller frees it).
char* orbivane_test_arguments(void);
void orbivane_started(void);
void orbivane_ended(const char* why);
}

namespace orb {

namespace {

// The machine of a run in a page: the backend's window and sound, no store or console
// service. In test mode the clock is the frame count, as in headless runs, so the page draws
// exactly the pictures the headless game draws.
class WebMachine {
    SoundBank bank_;  // before the mixer that reads it
public:
    explicit WebMachine(bool testMode)
        : web([this](int id) { return bank_.get(id); }, orbivane_audio_rate()), testMode_(testMode) {}
    Machine services(const Session& session) {
        Machine m{&web.audio(), &web.window(), &store_, &console_, {}};
        if (testMode_)
            m.clock = [&session] { return std::uint64_t(session.framesRun()); };
        else
            m.clock = [this] { return web.clockValue(); };
        return m;
    }
    WebBackend web;

private:
    bool testMode_;
    StoreService store_;
    ConsoleService console_;
};

// The one run of the page. The page's loop calls in from outside, so it lives here rather
// than on a stack frame.
struct PageRun {
    std::unique_ptr<WebMachine> machine;  // first: the game it serves goes before it
    std::unique_ptr<Session> session;
    FrameAccumulator pace;
    bool ended = false;
    std::string hash;
};
PageRun* page = nullptr;

constexpr double kFastBudgetMs = 40;  // ?test&fast: frames stepped per turn of the page's loop

// Steps one frame and reports whether the game goes on.
bool stepFrame(PageRun& run) {
    WebBackend& web = run.machine->web;
    Game& game = run.session->game();
    run.session->frame([&web](InputState& input) {
        web.poll(input);
        return true;
    });
    if (game.window().quitRequested()) {
        run.ended = true;
        orbivane_ended("quit");
        return false;
    }
    return true;
}

}  // namespace

}  // namespace orb

using orb::page;

extern "C" {

// One refresh of the page at `nowMs`: steps the frames that are due (at most `most`; in fast
// test mode as many as fit a short budget) and shows the last. Returns the frames stepped.
EMSCRIPTEN_KEEPALIVE int orbivane_refresh(double nowMs, int most, int fast) {
    if (!page || page->ended) return 0;
    orb::PageRun& run = *page;
    orb::Game& game = run.session->game();
    int stepped = 0;
    if (fast) {
        const double until = emscripten_get_now() + orb::kFastBudgetMs;
        while (stepped < most && emscripten_get_now() < until && orb::stepFrame(run)) ++stepped;
        run.pace.restart();
    } else {
        run.pace.refresh(nowMs, game.rt.fps());
        while (stepped < most && run.pace.takeFrame(game.rt.fps()) && orb::stepFrame(run)) ++stepped;
    }
    if (stepped > 0 && !run.ended) run.machine->web.present(game.canvas.pixels());
    return stepped;
}

// Restarts the pace after the game was held (test mode), so the held time is not caught up.
EMSCRIPTEN_KEEPALIVE void orbivane_hold() {
    if (page) page->pace.restart();
}

EMSCRIPTEN_KEEPALIVE void orbivane_key(int code, int down) {
    if (page) page->machine->web.queue({orb::PageEvent::Kind::key, code, down != 0});
}

// kind: 0 down, 1 move, 2 up; finger: a touch screen's touch rather than the mouse.
EMSCRIPTEN_KEEPALIVE void orbivane_touch(int kind, double id, double x, double y, int finger) {
    if (!page) return;
    orb::PageEvent e{kind == 0 ? orb::PageEvent::Kind::touchDown
                     : kind == 1 ? orb::PageEvent::Kind::touchMove
                                 : orb::PageEvent::Kind::touchUp};
    e.touch = (long long)id, e.x = x, e.y = y, e.finger = finger != 0;
    page->machine->web.queue(e);
}

EMSCRIPTEN_KEEPALIVE void orbivane_pad(int slot, int connected, unsigned buttons, double lx, double ly) {
    if (!page) return;
    orb::PageEvent e{orb::PageEvent::Kind::pad, slot, connected != 0};
    e.buttons = buttons, e.x = lx, e.y = ly;
    page->machine->web.queue(e);
}

// The page found a touch screen (a phone or a tablet): the touch keys show from now on.
EMSCRIPTEN_KEEPALIVE void orbivane_touch_screen() {
    if (page) page->machine->web.queue({orb::PageEvent::Kind::touchScreen});
}

EMSCRIPTEN_KEEPALIVE void orbivane_blur() {
    if (page) page->machine->web.queue({orb::PageEvent::Kind::blur});
}

EMSCRIPTEN_KEEPALIVE void orbivane_viewport(int width, int height) {
    if (page) page->machine->web.setViewport(width, height);
}

EMSCRIPTEN_KEEPALIVE void orbivane_sound_heard(int heard) {
    if (page) page->machine->web.setSoundHeard(heard != 0);
}

EMSCRIPTEN_KEEPALIVE const float* orbivane_mix(int frames) { return page ? page->machine->web.mix(frames) : nullptr; }

EMSCRIPTEN_KEEPALIVE double orbivane_frame() { return page ? double(page->session->framesRun()) : 0; }

EMSCRIPTEN_KEEPALIVE const char* orbivane_state_hash() {
    if (!page) return "";
    page->hash = orb::hashText(orb::stateHash(page->session->game()));
    return page->hash.c_str();
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* orbivane_picture() { return page ? page->machine->web.picture().data() : nullptr; }

EMSCRIPTEN_KEEPALIVE const char* orbivane_key_table() {
    static const std::string table = orb::domKeyTable();
    return table.c_str();
}

// The keys of the table that the page leaves to the browser, comma-separated.
EMSCRIPTEN_KEEPALIVE const char* orbivane_browser_keys() {
    static const std::string kept = [] {
        std::string out;
        const std::string table = orb::domKeyTable();
        std::size_t start = 0;
        while (start < table.size()) {
            std::size_t end = table.find(',', start);
            if (end == std::string::npos) end = table.size();
            const std::string code = table.substr(start, table.find('=', start) - start);
            if (orb::browserKeepsKey(code)) out += (out.empty() ? "" : ",") + code;
            start = end + 1;
        }
        return out;
    }();
    return kept.c_str();
}

}  // extern "C"

int main() {
    static orb::PageRun run;
    const bool test = orbivane_test_mode() != 0;
    orb::Options o;
    std::string error;
    if (test) {
        // The browser tests start the game as the headless runs they compare with do.
        std::vector<std::string> args;
        char* text = orbivane_test_arguments();
        for (std::string_view rest = text; !rest.empty();) {
            const std::size_t end = std::min(rest.find('\n'), rest.size());
            args.emplace_back(rest.substr(0, end));
            rest.remove_prefix(std::min(end + 1, rest.size()));
        }
        std::free(text);
        auto parsed = orb::parseCommandLine(args, error);
        if (!parsed) {
            orb::reportError(error);
            orbivane_ended(error.c_str());
            return 2;
        }
        o = *parsed;
    }
    o.saveDir = "/save";  // the page's saved-data folder, kept in IndexedDB
    run.machine = std::make_unique<orb::WebMachine>(test);
    run.session = orb::Session::prepare(o, error);
    // In test mode the seed is the headless run's default, so the pictures match it.
    const std::uint64_t seed = test || o.seedGiven ? o.seed : run.machine->web.clockValue();
    if (!run.session || !run.session->start(run.machine->services(*run.session), seed, error)) {
        orb::reportError(error);
        orbivane_ended(error.c_str());
        return 2;
    }
    page = &run;
    orbivane_started();
    return 0;
}
