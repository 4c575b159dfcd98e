// The load screen of the main menu's LOAD GAME. Opening it reads the save's mode, level and
// counters into the run state at once, so the rows show what LOAD will take up.
#include "game/screens/load_save.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "base/math.hpp"
#include "game/core/game.hpp"
#include "game/core/image_names.hpp"
#include "game/core/settings_files.hpp"
#include "game/core/rooms.hpp"
#include "game/input/touch_keys.hpp"
#include "game/menus/menu_list.hpp"
#include "game/pause/quicksave.hpp"

namespace orb {

namespace {

constexpr double kTitleY = 8, kRowsY = 30, kRowPitch = 14, kLabelX = 92, kValueX = 180;
// The strips stay inside the picture's panels (272 and 208 px wide, centred).
constexpr double kPanelStrip = 264, kNoSavePanelStrip = 200;
constexpr MenuLayout kEntries{92, 118, 14, HAlign::Left, kPanelStrip};
// Differs from `kEntries` only in x, which starts inside the column between the key blocks.
constexpr MenuLayout kTouchEntries{art::kTouchColumnLeft + 20, 118, 14, HAlign::Left, kPanelStrip};
constexpr std::string_view kEntryTexts[] = {"LOAD", "BACK", "DELETE"};
// The values index `kEntryTexts` and are compared with the cursor position on confirm, so both
// lists must keep the same order.
enum Entry { kLoad, kBack, kDelete };
constexpr double kNoSaveTitleY = 61, kNoSaveTextY = 108, kNoSaveBackY = 128;

// `save` is set once on entry and picks the face for the whole visit; it is not checked again
// while the screen is open.
struct LoadSaveFields : MenuFields {
    double save = 0;  // 1 when a readable save was there on entry
    void visit(FieldVisitor& v) override {
        v.real("save", save);
        MenuFields::visit(v);
    }
};

// Rounds halves away from zero, so 2.5 reads "3". The clamp comes before the conversion because
// casting a double outside the range of `long long` is undefined.
std::string whole(double v) { return std::to_string(clampToInt<long long>(std::round(v))); }

// Without a readable save this leaves the run state alone, and the face chosen then shows none of
// it.
void loadSaveCreate(Game& game, Entity& e) {
    auto& f = e.fieldsOf<LoadSaveFields>();
    f.mpos = 0;
    auto run = readQuicksave(game);
    f.save = run ? 1 : 0;
    if (run) showSavedRun(game.g, *run);
}

// A missing picture is skipped and the texts are still drawn.
void drawPicture(Game& game, const char* name) {
    if (const Image* pic = game.image(name)) game.canvas.drawSprite(*pic, 0, {0, 0, 1, 1, 0, 0xFFFFFF, 1});
}

// There is one entry, so the cursor is not moved and the arrow stays on BACK; confirm and back
// both lead to the main menu.
void noSaveFace(Game& game, LoadSaveFields& f) {
    drawPicture(game, img::kLoadScreenNoSave);
    game.canvas.setHAlign(HAlign::Centre);
    drawMenuText(game, kScreenWidth / 2.0, kNoSaveTitleY, "LOAD FILE");
    // With the key overlay the lines under the top of the key blocks move right, between them.
    const double lowX = touchOverlayShown(game) ? art::kTouchColumnCentre : kScreenWidth / 2.0;
    drawMenuText(game, lowX, kNoSaveTextY, "There is no saved data.");
    drawMenuLine(game, lowX, kNoSaveBackY, "BACK", HAlign::Centre, kNoSavePanelStrip);
    drawMenuArrow(game, lowX, kNoSaveBackY, "BACK", HAlign::Centre);
    game.canvas.setHAlign(HAlign::Left);
    if (menuConfirm(game, f.act) || menuBack(game, f.act)) game.rt.gotoRoom(room_mainMenu);
}

// The rows read the globals filled on entry, not the file, so they depend on `loadSaveCreate`
// having run first.
void saveFace(Game& game, LoadSaveFields& f) {
    const GameGlobals& g = game.g;
    drawPicture(game, img::kLoadScreen);
    game.canvas.setHAlign(HAlign::Centre);
    drawMenuText(game, kScreenWidth / 2.0, kTitleY, "LOAD FILE");
    game.canvas.setHAlign(HAlign::Left);
    const std::pair<std::string_view, std::string> rows[] = {
        {"Game Mode:", std::string(modeTitle(g.gameMode))}, {"Progress:", progressText(g.levelGo)}, {"Deaths:", whole(g.deaths)},
        {"Time:", g.timeDisp},            {"Frames:", whole(g.timeCounter)},
    };
    double y = kRowsY;
    for (const auto& [label, value] : rows) {
        drawMenuText(game, kLabelX, y, label);
        drawMenuText(game, kValueX, y, value);
        y += kRowPitch;
    }
    runMenuList(game, f, {kEntryTexts, touchOverlayShown(game) ? kTouchEntries : kEntries});
    // Back is tested before confirm and returns, so a frame with both inputs neither loads nor
    // deletes.
    if (menuBack(game, f.act)) {
        game.rt.gotoRoom(room_mainMenu);
        return;
    }
    if (!menuConfirm(game, f.act)) return;
    switch (int(f.mpos)) {
        case kLoad: load(game); break;
        case kBack: game.rt.gotoRoom(room_mainMenu); break;
        // The commit follows only a successful removal, but the screen is left either way, so the
        // next visit reads the file anew.
        case kDelete:
            // A save that cannot be deleted stays, and still shows here next time.
            if (game.files().remove(kQuicksaveFile)) game.console().commitSaveData();
            game.rt.gotoRoom(room_mainMenu);
            break;
    }
}

// The actions are read before either face runs, since both take their decisions from `f.act`.
void loadSaveDrawOverlay(Game& game, Entity& self) {
    auto& f = self.fieldsOf<LoadSaveFields>();
    input_menus(game, f.act);
    if (f.save == 0)
        noSaveFace(game, f);
    else
        saveFace(game, f);
}

}  // namespace

// Counts the levels before `room`, so `level1` itself is 0% and rooms outside the main levels
// clamp to 0 or 100. Rounding to hundredths comes before the choice of format, so 99.999 becomes
// 10000 and prints "100%", not "100.00%". If `kMainLevels` were 12, four levels on would give 3333
// and "33.33%", six levels on 5000 and "50%".
std::string progressText(double room) {
    const double share = std::clamp((room - double(level1)) / double(kMainLevels) * 100, 0.0, 100.0);
    const double hundredths = std::round(share * 100);
    char text[32];
    if (std::fmod(hundredths, 100) == 0)
        std::snprintf(text, sizeof text, "%.0f%%", hundredths / 100);
    else
        std::snprintf(text, sizeof text, "%.2f%%", hundredths / 100);
    return text;
}

// Only create and overlay hooks are set, so input and room changes are also handled while the
// overlay is drawn.
void registerLoadSave(Game& game) {
    KindInfo k;
    k.name = "loadSave";
    k.create = loadSaveCreate;
    k.drawOverlay = loadSaveDrawOverlay;
    game.kinds.add(k);
}

}  // namespace orb
