// The browser build played in a real browser (headless Chromium through chromedriver): the
// stored replays typed into the page as keyboard events, paced by the game's own frame
// counter, give the native game's state hash at every checkpoint and its very pixels at
// chosen frames; a quicksave made in the page survives a reload, and one that storage refuses
// is reported failed and kept nowhere. The tests skip, saying what to install or build, where
// Chromium, chromedriver or the built page is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "../scenario/scenario.hpp"
#include "game/core/state_hash.hpp"
#include "platform/base64.hpp"
#include "platform/png_file.hpp"
#include "site_server.hpp"
#include "web_driver.hpp"

namespace orb::test {
namespace {

namespace fs = std::filesystem;
using browser::Json;
using browser::jsonQuote;

constexpr long long kCoastFrames = 60;   // frames a replay plays on after its last event
constexpr long long kCheckEvery = 30;    // a state hash is compared at least this often
constexpr int kScriptLimitMs = 240000;   // one replay's whole run in the page

// ---- What the tests need, and where it comes from ---------------------------------------

struct Tools {
    std::string chromium, chromedriver, site, missing;
};

Tools findTools() {
    Tools t;
    t.chromium = browser::findProgram("chromium", "ORBIVANE_CHROMIUM");
    t.chromedriver = browser::findProgram("chromedriver", "ORBIVANE_CHROMEDRIVER");
    const char* site = std::getenv("ORBIVANE_WEB_SITE");
    t.site = site && *site ? site : ORBIVANE_WEB_SITE;
    if (t.chromium.empty())
        t.missing = "Chromium is not installed: run tools/deps.sh (apt-get install chromium chromium-driver)";
    else if (t.chromedriver.empty())
        t.missing = "chromedriver is not installed: run tools/deps.sh (apt-get install chromium-driver)";
    else if (!fs::exists(fs::path(t.site) / "index.html"))
        t.missing = "the browser build is missing (" + t.site + "/index.html): build it with tools/web";
    return t;
}

// ---- The stored replays ------------------------------------------------------------------

struct KeyEvent {
    long long frame;
    bool down;
    std::string key;  // the input script's name: Space, Left, Right, ...
};

struct Replay {
    std::string name, path, room;
    std::vector<std::string> sets = {"gameMode=unlimited"};  // plus "# needs --set F=V" lines
    std::vector<KeyEvent> events;
    long long lastFrame = 0;
};

// The key events of an input script (the stored replays hold keyboard events only), and the
// --set values its "# needs --set FIELD=VALUE" lines ask for.
std::vector<KeyEvent> keyEvents(std::istream& in, std::vector<std::string>* sets = nullptr) {
    std::vector<KeyEvent> out;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string first, second, third, fourth;
        words >> first >> second >> third >> fourth;
        if (sets && first == "#" && second == "needs" && third == "--set") sets->push_back(fourth);
        long long frame = 0;
        if (!(std::istringstream(first) >> frame)) continue;
        EXPECT_TRUE(second == "down" || second == "up") << "not a key event: " << line;
        out.push_back({frame, second == "down", third});
    }
    return out;
}

Replay readReplay(const fs::path& path) {
    Replay r;
    r.name = path.stem().string();
    r.path = path.string();
    std::ifstream in(path);
    r.events = keyEvents(in, &r.sets);
    for (const KeyEvent& e : r.events) r.lastFrame = std::max(r.lastFrame, e.frame);
    // A name that is no room carries a suffix such as _circle.
    r.room = r.name;
    if (const auto cut = r.room.rfind('_');
        cut != std::string::npos && Scenario({}).game().rt.roomIndex(r.room) < 0)
        r.room = r.room.substr(0, cut);
    return r;
}

std::vector<Replay> storedReplays() {
    std::vector<Replay> out;
    for (const auto& entry : fs::directory_iterator(std::string(ORBIVANE_DATA_DIR) + "/replays"))
        if (entry.path().extension() == ".input") out.push_back(readReplay(entry.path()));
    std::sort(out.begin(), out.end(), [](const Replay& a, const Replay& b) { return a.name < b.name; });
    return out;
}

// The DOM's KeyboardEvent.code, key and keyCode of an input script key name.
struct DomKey {
    std::string code, key;
    int keyCode;
};

DomKey domKey(const std::string& name) {
    static const std::map<std::string, DomKey> named = {
        {"Space", {"Space", " ", 32}},        {"Up", {"ArrowUp", "ArrowUp", 38}},
        {"Down", {"ArrowDown", "ArrowDown", 40}}, {"Left", {"ArrowLeft", "ArrowLeft", 37}},
        {"Right", {"ArrowRight", "ArrowRight", 39}}, {"Enter", {"Enter", "Enter", 13}},
        {"Escape", {"Escape", "Escape", 27}}, {"Shift", {"ShiftLeft", "Shift", 16}},
        {"Slash", {"Slash", "/", 191}},
    };
    if (const auto it = named.find(name); it != named.end()) return it->second;
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        return {"Key" + name, std::string(1, char(name[0] - 'A' + 'a')), name[0]};
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return {"Digit" + name, name, name[0]};
    if (name.size() >= 2 && name[0] == 'F') return {name, name, 111 + std::stoi(name.substr(1))};
    ADD_FAILURE() << "no DOM key for '" << name << "'";
    return {"", "", 0};
}

// ---- The native game's answers -----------------------------------------------------------

struct NativeRun {
    std::vector<std::string> hashes;                   // after frame f at [f - 1]
    std::map<long long, std::vector<Pixel>> pictures;  // the screen after frame f
};

std::vector<std::string> commandLine(const std::string& room, const std::vector<std::string>& sets) {
    std::vector<std::string> args = {"--room", room};
    for (const auto& s : sets) args.insert(args.end(), {"--set", s});
    return args;
}

NativeRun playNatively(const Replay& r, long long frames, const std::set<long long>& pictureFrames) {
    auto args = commandLine(r.room, r.sets);
    args.insert(args.end(), {"--input", r.path});
    Scenario s(args);
    NativeRun out;
    if (!s.ok()) return out;
    s.game().canvas.setRasterize(!pictureFrames.empty());
    for (long long f = 1; f <= frames; ++f) {
        s.run(1);
        out.hashes.push_back(hashText(stateHash(s.game())));
        if (pictureFrames.count(f)) out.pictures[f] = s.game().canvas.pixels();
    }
    return out;
}

// ---- The page's side ---------------------------------------------------------------------

// Runs the page to each stop in turn (window.orbivaneTest.runTo), reading the state hash
// and, where asked, the picture there, then dispatches the key events of the next frame, so
// the page reads them exactly when the native game reads its script's.
const char* const kPlayStops = R"JS(
const stops = arguments[0], done = arguments[arguments.length - 1];
const T = window.orbivaneTest, target = document.querySelector('canvas') || document.body;
const out = {hashes: [], pictures: [], error: ''};
const later = () => new Promise(r => setTimeout(r, 0));
(async () => {
  try {
    for (const s of stops) {
      if (T.frame() > s.f) throw new Error('the page ran past frame ' + s.f + ' to ' + T.frame());
      T.runTo(s.f);
      const start = performance.now();
      while (T.frame() < s.f) {
        if (performance.now() - start > 20000) throw new Error('the page stays at frame ' + T.frame() + ', asked for ' + s.f);
        await later();
      }
      if (T.frame() !== s.f) throw new Error('the page went on to frame ' + T.frame() + ', asked for ' + s.f);
      if (s.hash) out.hashes.push([s.f, T.stateHash()]);
      if (s.picture) out.pictures.push([s.f, T.picture()]);
      for (const [type, code, key, keyCode] of s.events) {
        const e = new KeyboardEvent(type, {code, key, bubbles: true, cancelable: true});
        Object.defineProperty(e, 'keyCode', {get: () => keyCode});
        Object.defineProperty(e, 'which', {get: () => keyCode});
        target.dispatchEvent(e);
      }
    }
  } catch (e) { out.error = String(e); }
  done(out);
})();
)JS";

const char* const kClearIndexedDb = R"JS(
const done = arguments[arguments.length - 1];
indexedDB.databases()
  .then(dbs => Promise.all(dbs.map(d => new Promise((ok, fail) => {
    const q = indexedDB.deleteDatabase(d.name);
    q.onsuccess = () => ok();
    q.onerror = () => fail(new Error('cannot delete ' + d.name));
    q.onblocked = () => fail(new Error(d.name + ' is still open'));
  }))))
  .then(() => done(true), e => done(String(e)));
)JS";

const char* const kWaitReady = R"JS(
const done = arguments[arguments.length - 1], start = performance.now();
const poll = () => {
  const T = window.orbivaneTest;
  if (T && T.storageReady()) return done(T.frame());
  if (performance.now() - start > 30000) return done(-1);
  setTimeout(poll, 10);
};
poll();
)JS";

struct Stop {
    long long frame = 0;
    bool hash = false, picture = false;
    std::vector<KeyEvent> events;  // dispatched after the stop, read by the next frame
};

std::string stopsJson(const std::map<long long, Stop>& stops) {
    std::string out = "[";
    for (const auto& [f, s] : stops) {
        if (out.size() > 1) out += ",";
        out += "{\"f\":" + std::to_string(f) + ",\"hash\":" + (s.hash ? "true" : "false") +
               ",\"picture\":" + (s.picture ? "true" : "false") + ",\"events\":[";
        for (std::size_t i = 0; i < s.events.size(); ++i) {
            const DomKey k = domKey(s.events[i].key);
            out += std::string(i ? "," : "") + "[" + jsonQuote(s.events[i].down ? "keydown" : "keyup") + "," +
                   jsonQuote(k.code) + "," + jsonQuote(k.key) + "," + std::to_string(k.keyCode) + "]";
        }
        out += "]}";
    }
    return out + "]";
}

// Stops for a script: before each frame with events, every kCheckEvery frames and at the end.
std::map<long long, Stop> stopsFor(const std::vector<KeyEvent>& events, long long frames,
                                   const std::set<long long>& pictureFrames) {
    std::map<long long, Stop> stops;
    auto at = [&stops](long long f) -> Stop& {
        Stop& s = stops[f];
        s.frame = f;
        return s;
    };
    for (const KeyEvent& e : events) at(e.frame - 1).events.push_back(e);
    for (long long f = kCheckEvery; f < frames; f += kCheckEvery) at(f);
    at(frames);
    for (long long f : pictureFrames) at(f).picture = true;
    for (auto& [f, s] : stops) s.hash = f > 0;
    return stops;
}

struct PageRun {
    std::map<long long, std::string> hashes;
    std::map<long long, std::string> pictures;  // RGBA bytes
    std::string error;
};

// RGBA bytes of native pixels (0xAARRGGBB), as the page hands its canvas over.
std::string rgbaBytes(const std::vector<Pixel>& pixels) {
    std::string out;
    out.reserve(pixels.size() * 4);
    for (const Pixel p : pixels) {
        out += char((p >> 16) & 0xFF);
        out += char((p >> 8) & 0xFF);
        out += char(p & 0xFF);
        out += char((p >> 24) & 0xFF);
    }
    return out;
}

std::vector<Pixel> pixelsOf(const std::string& rgba) {
    std::vector<Pixel> out(rgba.size() / 4);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto b = [&](std::size_t k) { return Pixel(static_cast<unsigned char>(rgba[i * 4 + k])); };
        out[i] = b(3) << 24 | b(0) << 16 | b(1) << 8 | b(2);
    }
    return out;
}

// ---- The browser, shared by every test of the suite ------------------------------------

class BrowserPlay : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        tools_ = new Tools(findTools());
        if (!tools_->missing.empty()) return;
        // The page is served from a copy, as a host would serve it, so nothing the build
        // folder gains later (or a test leaves) is seen.
        // ctest runs each test in a process of its own, side by side: one folder each.
        scratch_ = new fs::path(scratchDir() / ("browser-" + std::to_string(::getpid())));
        const fs::path& scratch = *scratch_;
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        fs::copy(tools_->site, scratch / "site", fs::copy_options::recursive);
        std::ofstream(scratch / "site" / "blank.html") << "<!doctype html><title>blank</title>\n";
        server_ = new browser::SiteServer((scratch / "site").string());
        driver_ = new browser::WebDriver(tools_->chromium, tools_->chromedriver, (scratch / "chromium").string());
        if (driver_->ok()) driver_->setScriptTimeout(kScriptLimitMs);
    }
    static void TearDownTestSuite() {
        delete driver_;
        delete server_;
        delete tools_;
        driver_ = nullptr;
        server_ = nullptr;
        tools_ = nullptr;
        // A failure's pictures stay for a look; otherwise the browser's profile and the copy go.
        if (scratch_ && ::testing::UnitTest::GetInstance()->failed_test_count() == 0) fs::remove_all(*scratch_);
        delete scratch_;
        scratch_ = nullptr;
    }
    void SetUp() override {
        if (!tools_->missing.empty()) GTEST_SKIP() << tools_->missing;
        ASSERT_TRUE(server_->ok()) << "cannot serve the page on a loopback port";
        ASSERT_TRUE(driver_->ok()) << driver_->error();
    }

    // Empties the page's saved data (IndexedDB) from a blank page of the same origin, so what
    // one test's play keeps (records, achievements, the quicksave) does not reach the next.
    static bool clearSavedData() {
        if (!driver_->navigate(server_->url("blank.html"))) {
            ADD_FAILURE() << driver_->error();
            return false;
        }
        const auto cleared = driver_->runAsync(kClearIndexedDb);
        if (!cleared || !cleared->boolean) {
            ADD_FAILURE() << "cannot empty the page's IndexedDB: " << (cleared ? cleared->text : driver_->error());
            return false;
        }
        return true;
    }

    // Opens the page in test mode with the command line's room and --set values as its
    // query, and waits until its saved data is loaded. False (with a failure) if it is not.
    static bool open(const std::string& room, const std::vector<std::string>& sets) {
        std::string query = "index.html?test&fast";
        if (!room.empty()) query += "&room=" + room;
        for (const auto& s : sets) {
            const auto eq = s.find('=');
            query += "&set=" + s.substr(0, eq) + "%3D" + s.substr(eq + 1);
        }
        if (!driver_->navigate(server_->url(query))) {
            ADD_FAILURE() << driver_->error();
            return false;
        }
        const auto ready = driver_->runAsync(kWaitReady);
        if (!ready || ready->number != 0) {
            ADD_FAILURE() << "the page did not get ready at frame 0: " << (ready ? "frame " + std::to_string(ready->number) : driver_->error());
            return false;
        }
        return true;
    }

    static PageRun playInPage(const std::map<long long, Stop>& stops) {
        PageRun out;
        const auto result = driver_->runAsync(kPlayStops, "[" + stopsJson(stops) + "]");
        if (!result) {
            out.error = driver_->error();
            return out;
        }
        out.error = (*result)["error"].text;
        for (const Json& h : (*result)["hashes"].items) out.hashes[(long long)h.items[0].number] = h.items[1].text;
        for (const Json& p : (*result)["pictures"].items) {
            const auto bytes = base64Decode(p.items[1].text);
            out.pictures[(long long)p.items[0].number] = bytes ? *bytes : std::string();
        }
        return out;
    }

    static Tools* tools_;
    static fs::path* scratch_;
    static browser::SiteServer* server_;
    static browser::WebDriver* driver_;
};

Tools* BrowserPlay::tools_ = nullptr;
fs::path* BrowserPlay::scratch_ = nullptr;
browser::SiteServer* BrowserPlay::server_ = nullptr;
browser::WebDriver* BrowserPlay::driver_ = nullptr;

// "" when the page's hashes are the native ones at every checkpoint, else where they part.
std::string hashDifference(const NativeRun& native, const PageRun& page, const std::map<long long, Stop>& stops) {
    if (!page.error.empty()) return "the page failed: " + page.error;
    const auto expected = std::size_t(std::count_if(stops.begin(), stops.end(), [](const auto& s) { return s.second.hash; }));
    if (page.hashes.size() != expected)
        return "the page gave " + std::to_string(page.hashes.size()) + " hashes, not " + std::to_string(expected);
    for (const auto& [f, h] : page.hashes)
        if (f < 1 || f > (long long)native.hashes.size() || native.hashes[f - 1] != h)
            return "frame " + std::to_string(f) + ": page " + h + ", native " +
                   (f >= 1 && f <= (long long)native.hashes.size() ? native.hashes[f - 1] : "none");
    return "";
}

// "" when the pictures are the same bytes, else how they differ (both kept as PNG files).
std::string pictureDifference(const fs::path& folder, const std::string& name, long long frame,
                              const std::vector<Pixel>& native, const std::string& pageRgba) {
    if (pageRgba == rgbaBytes(native)) return "";
    const std::vector<Pixel> page = pixelsOf(pageRgba);
    if (page.size() != native.size())
        return "frame " + std::to_string(frame) + ": the page's picture has " + std::to_string(page.size()) + " pixels";
    std::size_t differ = 0, first = 0;
    for (std::size_t i = page.size(); i-- > 0;)
        if (page[i] != native[i]) ++differ, first = i;
    const std::string stem = (folder / (name + "_" + std::to_string(frame))).string();
    (void)writePng(stem + "_page.png", kScreenWidth, kScreenHeight, page);
    (void)writePng(stem + "_native.png", kScreenWidth, kScreenHeight, native);
    std::ostringstream text;
    text << "frame " << frame << ": " << differ << " pixels differ, the first at (" << first % kScreenWidth << ", "
         << first / kScreenWidth << "): page " << std::hex << page[first] << ", native " << native[first]
         << " (pictures in " << stem << "_*.png)";
    return text.str();
}

TEST_F(BrowserPlay, Level1GivesTheNativeHashesAndPictures) {
    const Replay level1 = readReplay(std::string(ORBIVANE_DATA_DIR) + "/replays/level1.input");
    const long long frames = level1.lastFrame + kCoastFrames;
    // The level's first frame, the ship on its way, a pickup taken, the win's fade.
    const std::set<long long> pictureFrames = {3, 150, 400, level1.lastFrame + 20};
    const NativeRun native = playNatively(level1, frames, pictureFrames);
    ASSERT_EQ((long long)native.hashes.size(), frames);
    ASSERT_TRUE(clearSavedData());
    ASSERT_TRUE(open(level1.room, level1.sets));
    const auto stops = stopsFor(level1.events, frames, pictureFrames);
    const PageRun page = playInPage(stops);
    EXPECT_EQ(hashDifference(native, page, stops), "");
    for (const long long f : pictureFrames) {
        ASSERT_TRUE(page.pictures.count(f)) << "no picture at frame " << f;
        EXPECT_EQ(pictureDifference(*scratch_, "level1", f, native.pictures.at(f), page.pictures.at(f)), "");
    }
}

// Every stored replay in the one browser session, each on a freshly opened page.
TEST_F(BrowserPlay, EveryStoredReplayGivesTheNativeHashes) {
    for (const Replay& r : storedReplays()) {
        const long long frames = r.lastFrame + kCoastFrames;
        const NativeRun native = playNatively(r, frames, {});
        ASSERT_EQ((long long)native.hashes.size(), frames) << r.name;
        ASSERT_TRUE(clearSavedData()) << r.name;
        ASSERT_TRUE(open(r.room, r.sets)) << r.name;
        const auto stops = stopsFor(r.events, frames, {});
        EXPECT_EQ(hashDifference(native, playInPage(stops), stops), "") << r.name;
    }
}

// Hashes of a script played natively in `saveDir` from the command line's room and sets.
NativeRun playScriptNatively(const std::vector<std::string>& args, const std::string& script, long long frames,
                             const std::string& saveDir, std::string* finalRoom = nullptr) {
    Scenario s(args, saveDir);
    NativeRun out;
    if (!s.ok()) return out;
    s.script(script);
    for (long long f = 1; f <= frames; ++f) {
        s.run(1);
        out.hashes.push_back(hashText(stateHash(s.game())));
    }
    if (finalRoom) *finalRoom = s.room();
    return out;
}

std::string scriptText(const std::vector<KeyEvent>& events) {
    std::string out;
    for (const KeyEvent& e : events)
        out += std::to_string(e.frame) + (e.down ? " down " : " up ") + e.key + "\n";
    return out;
}

// Level 1 played to frame 300 and saved from the pause menu, and the keys that load it
// back after a reload, with what the native game does with them.
struct SaveAndLoad {
    static constexpr long long kSavedAt = 300, kSaveFrames = 330, kLoadFrames = 120;
    Replay level1 = readReplay(std::string(ORBIVANE_DATA_DIR) + "/replays/level1.input");
    std::vector<KeyEvent> save, load;
    NativeRun nativeSave, nativeLoad, nativeLoadWithoutSave;
    std::string savedIn, loadedIn, withoutSaveIn;  // the native game's room at the end of each

    SaveAndLoad(const std::string& saveDir, const std::string& emptyDir) {
        for (const KeyEvent& e : level1.events)
            if (e.frame <= kSavedAt) save.push_back(e);
        // Pause, down twice to SAVE, choose it: the game saves and goes to the main menu.
        std::istringstream saveKeys("301 down Escape\n302 up Escape\n306 down Down\n307 up Down\n"
                                    "310 down Down\n311 up Down\n314 down Enter\n315 up Enter\n");
        for (const KeyEvent& e : keyEvents(saveKeys)) save.push_back(e);
        // After the reload: leave the controls screen with thrust, LOAD GAME, LOAD.
        std::istringstream loadKeys("20 down Space\n21 up Space\n40 down Down\n41 up Down\n"
                                    "50 down Enter\n51 up Enter\n70 down Enter\n71 up Enter\n");
        load = keyEvents(loadKeys);
        nativeSave = playScriptNatively(commandLine(level1.room, level1.sets), scriptText(save), kSaveFrames,
                                        saveDir, &savedIn);
        nativeLoad = playScriptNatively({}, scriptText(load), kLoadFrames, saveDir, &loadedIn);
        nativeLoadWithoutSave = playScriptNatively({}, scriptText(load), kLoadFrames, emptyDir, &withoutSaveIn);
    }
};

std::string emptyFolder(const fs::path& path) {
    fs::remove_all(path);
    fs::create_directories(path);
    return path.string();
}

// A run of level 1 saved from the pause menu, then the page reloaded: the quicksave kept in
// IndexedDB loads the run back, and from then on the page plays as the native game does with
// the same save on disk.
TEST_F(BrowserPlay, AQuicksaveSurvivesAReloadAndLoadsTheRunBack) {
    const SaveAndLoad run(freshSaveDir(), emptyFolder(*scratch_ / "no-save"));
    // What the keys do natively: save to the main menu, load back into level 1, and without a
    // save stay in the menus.
    ASSERT_EQ(run.savedIn, "room_mainMenu");
    ASSERT_EQ(run.loadedIn, "level1");
    ASSERT_NE(run.withoutSaveIn, "level1");

    ASSERT_TRUE(clearSavedData());
    ASSERT_TRUE(open(run.level1.room, run.level1.sets));
    const auto saveStops = stopsFor(run.save, SaveAndLoad::kSaveFrames, {});
    EXPECT_EQ(hashDifference(run.nativeSave, playInPage(saveStops), saveStops), "") << "saving";
    const auto lastSave = driver_->run("return window.orbivaneTest.lastSave();");
    ASSERT_TRUE(lastSave) << driver_->error();
    EXPECT_EQ(lastSave->text, "ok") << "the page's last save";

    ASSERT_TRUE(open("", {}));
    const auto loadStops = stopsFor(run.load, SaveAndLoad::kLoadFrames, {});
    EXPECT_EQ(hashDifference(run.nativeLoad, playInPage(loadStops), loadStops), "") << "after the reload";
}

// Storage that refuses the write (a full or forbidden IndexedDB, made here by failing
// emscripten's IndexedDB sync): the save is reported failed, and after a reload there is
// nothing to load, exactly as for a player who never saved.
TEST_F(BrowserPlay, AStorageThatRefusesTheSaveShowsItFailedAndKeepsNothing) {
    const SaveAndLoad run(freshSaveDir(), emptyFolder(*scratch_ / "no-save"));
    ASSERT_NE(run.withoutSaveIn, "level1");

    ASSERT_TRUE(clearSavedData());
    ASSERT_TRUE(open(run.level1.room, run.level1.sets));
    const auto refused = driver_->run(
        "if (typeof IDBFS === 'undefined' || !IDBFS.reconcile) return false;"
        "IDBFS.reconcile = function (src, dst, callback) {"
        "  setTimeout(function () { callback(new Error('QuotaExceededError')); }, 5); };"
        "return true;");
    ASSERT_TRUE(refused) << driver_->error();
    ASSERT_TRUE(refused->boolean) << "the page has no IDBFS.reconcile to make fail";
    const PageRun saving = playInPage(stopsFor(run.save, SaveAndLoad::kSaveFrames, {}));
    EXPECT_EQ(saving.error, "");
    const auto lastSave = driver_->run("return window.orbivaneTest.lastSave();");
    ASSERT_TRUE(lastSave) << driver_->error();
    EXPECT_EQ(lastSave->text, "failed") << "the page's last save";

    ASSERT_TRUE(open("", {}));
    const auto loadStops = stopsFor(run.load, SaveAndLoad::kLoadFrames, {});
    EXPECT_EQ(hashDifference(run.nativeLoadWithoutSave, playInPage(loadStops), loadStops), "") << "after the reload";
}

}  // namespace
}  // namespace orb::test
