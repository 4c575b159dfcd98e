// The ship select: the sixteen ships of the ship table in a 4 x 4 grid, "BACK" right of
// the last row. Closed ships show the lock picture and, as their label, the task that opens
// them. The choice is stored at once and used from the next ship drawn on.
#include "game/screens/ship_select.hpp"

#include <array>
#include <string>

#include "game/core/audio_routines.hpp"
#include "game/core/game.hpp"
#include "game/core/image_names.hpp"
#include "game/core/settings.hpp"
#include "game/core/rooms.hpp"
#include "game/input/touch_keys.hpp"
#include "game/menus/menu_list.hpp"
#include "game/menus/outlined_drawing.hpp"
#include "game/modes/run_records.hpp"
#include "game/ship/ships.hpp"

namespace orb {

namespace {

constexpr int kBackSlot = kShipSlots;  // 16
constexpr int kColumns = 4;
constexpr int kVesperSlot = 11;        // chosen with one of five sounds instead of sound 27
// Labels of the lines that name no ship.
constexpr const char* kBackLabel = "   ";
constexpr const char* kEmptyLabel = "  ";

// Layout, screen px: cell centres of the grid, BACK right of the last row, the label below.
constexpr double kTitleY = 12;
constexpr double kGridX = 138, kGridY = 46, kCellW = 36, kCellH = 32;
constexpr double kFrameHalf = 12;  // the 24 px frames and marks
constexpr double kBackX = 306, kBackFrameW = 48, kBackFrameH = 16;
constexpr double kBackTextHalf = 11;  // half the width of "BACK" in the game font
constexpr double kTextDrop = 3;    // px from a text line's top to its middle
constexpr double kLabelY = 178;
constexpr double kTouchLabelY = 168;  // with the key overlay: room for two lines between the key blocks

struct ShipSelectFields : MenuFields {
    std::array<double, kShipSlots> unlocked{};       // ship01Unlocked .. ship16Unlocked
    std::array<double, kRecordLevels> levelDeaths{};  // level1deaths .. secretlevel5deaths, by record key
    std::string displayText;
    void visit(FieldVisitor& v) override {
        MenuFields::visit(v);
        for (int i = 0; i < kShipSlots; ++i) {
            const std::string name = std::string("ship") + (i < 9 ? "0" : "") + std::to_string(i + 1) + "Unlocked";
            v.real(name.c_str(), unlocked[std::size_t(i)]);
        }
        for (int i = 0; i < kRecordLevels; ++i) {
            const std::string name = std::string(roomRow(recordLevelRoom(i)).level.recordKey) + "deaths";
            v.real(name.c_str(), levelDeaths[std::size_t(i)]);
        }
        v.text("displayText", displayText);
    }
};

double cellX(int slot) { return kGridX + kCellW * (slot % kColumns); }
double cellY(int slot) { return kGridY + kCellH * (slot / kColumns); }
double backY() { return cellY(kShipSlots - 1); }

void drawImage(Game& game, const char* name, double x, double y) {
    if (const Image* img = game.image(name)) game.canvas.drawSprite(*img, 0, {x, y, 1, 1, 0, 0xFFFFFF, 1});
}

bool isOpen(const ShipRow& ship, GameGlobals& g, const ShipSelectFields& f) {
    switch (ship.unlock) {
        case ShipUnlock::always: return true;
        case ShipUnlock::achievement: return ship.achievement && achievementFlag(g, *ship.achievement) == 1;
        case ShipUnlock::deathlessRecords:
            for (double d : f.levelDeaths)
                if (d != 0) return false;
            return true;
    }
    return false;
}

void shipSelectCreate(Game& game, Entity& e) {
    auto& f = e.fieldsOf<ShipSelectFields>();
    f.mpos = 0;
    const auto records = readLevelRecords(game);
    for (int i = 0; i < kRecordLevels; ++i) f.levelDeaths[std::size_t(i)] = records[std::size_t(i)].runDeaths;
    for (int slot = 0; slot < kShipSlots; ++slot) {
        const ShipRow* ship = shipInSlot(slot, game.g.platform);
        f.unlocked[std::size_t(slot)] = ship && isOpen(*ship, game.g, f) ? 1 : 0;
    }
}

// Left, right, down, up, each with sound 28 where taken; then the clamp.
void move(Game& game, ShipSelectFields& f) {
    const InputActions& a = f.act;
    const int m0 = int(f.mpos);
    gridMove(game, a.key_left_pressed, m0 != 4 && m0 != 8 && m0 != 12, f.mpos, -1);
    const int m1 = int(f.mpos);
    gridMove(game, a.key_right_pressed, m1 != 3 && m1 != 7 && m1 != 11, f.mpos, 1);
    gridMove(game, a.key_down_pressed, f.mpos < 12, f.mpos, kColumns);
    if (a.key_up_pressed && f.mpos == kBackSlot) {
        playSound(game, snd::menuMove);
        f.mpos = kVesperSlot;  // "up" on BACK goes to the slot above it
    } else {
        gridMove(game, a.key_up_pressed, f.mpos > 3 && f.mpos != kBackSlot, f.mpos, -kColumns);
    }
    clampCursor(f.mpos, kBackSlot);
}

void drawGrid(Game& game, Entity& e, const ShipSelectFields& f) {
    const int m = int(f.mpos);
    if (const ShipRow* current = shipByValue(int(game.g.shipSprite)))
        drawImage(game, img::kCurrentShipFrame, cellX(current->slot) - kFrameHalf, cellY(current->slot) - kFrameHalf);
    if (m == kBackSlot)
        drawImage(game, img::kBackFrame, kBackX - kBackFrameW / 2, backY() - kBackFrameH / 2);
    else
        drawImage(game, img::kShipFrame, cellX(m) - kFrameHalf, cellY(m) - kFrameHalf);
    game.canvas.setHAlign(HAlign::Centre);
    drawMenuText(game, kScreenWidth / 2.0, kTitleY, "SHIP SELECT");
    game.canvas.setHAlign(HAlign::Left);
    drawMenuText(game, kBackX - kBackTextHalf, backY() - kTextDrop, "BACK");
    for (int slot = 0; slot < kShipSlots; ++slot) {
        const ShipRow* ship = shipInSlot(slot, game.g.platform);
        if (!ship) continue;
        const char* art = f.unlocked[std::size_t(slot)] == 1 ? ship->image : kLockedShipImage;
        if (const Image* img = game.image(art)) drawSpriteOutlined(game, e, *img, cellX(slot), cellY(slot));
    }
}

void confirm(Game& game, ShipSelectFields& f) {
    const int m = int(f.mpos);
    if (m == kBackSlot) {
        playSound(game, snd::menuConfirm);
        game.rt.gotoRoom(room_options);
    } else if (const ShipRow* ship = shipInSlot(m, game.g.platform); ship && f.unlocked[std::size_t(m)] == 1) {
        const auto& voices = snd::kVesperSounds;
        playSound(game, m == kVesperSlot ? voices[game.rng.below(voices.size())] : snd::menuConfirm);
        game.g.shipSprite = ship->value;
    }
    writeOption(game, Option::shipSprite, game.g.shipSprite);
}

std::string labelFor(Game& game, const ShipSelectFields& f) {
    const int m = int(f.mpos);
    if (m == kBackSlot) return kBackLabel;
    const ShipRow* ship = shipInSlot(m, game.g.platform);
    if (!ship) return kEmptyLabel;
    return f.unlocked[std::size_t(m)] == 1 ? ship->label : ship->closedLabel;
}

void shipSelectDrawOverlay(Game& game, Entity& e) {
    auto& f = e.fieldsOf<ShipSelectFields>();
    input_menus(game, f.act);
    move(game, f);
    drawGrid(game, e, f);
    if (menuBack(game, f.act)) game.rt.gotoRoom(room_options);
    if (f.act.key_menuSelect) confirm(game, f);
    f.displayText = labelFor(game, f);
    if (touchOverlayShown(game))
        drawMenuLine(game, art::kTouchColumnCentre, kTouchLabelY, wrapText(f.displayText, art::kTouchColumnWidth),
                     HAlign::Centre);
    else
        drawMenuLine(game, kScreenWidth / 2.0, kLabelY, f.displayText, HAlign::Centre);
    game.canvas.setHAlign(HAlign::Left);
}

}  // namespace

void registerShipSelect(Game& game) {
    KindInfo k;
    k.name = "shipSelect";
    k.create = shipSelectCreate;
    k.drawOverlay = shipSelectDrawOverlay;
    game.kinds.add(k);
}

}  // namespace orb
