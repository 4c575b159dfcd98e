// The Online page of "More Settings": the board's address and the player's name on it.
// The address row steps between off, a board on this machine and the address config.cfg
// holds (any other address is written there by hand); the name is typed in on the page.
#include "game/screens/online_page.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/audio_routines.hpp"
#include "game/core/game.hpp"
#include "game/core/rooms.hpp"
#include "game/menus/menu_list.hpp"
#include "game/modes/online_boards.hpp"

namespace orb {

namespace {

constexpr double kLabelX = 40, kValueX = 120, kTopY = 44, kPitch = 14, kTitleY = 24;  // px
constexpr double kNoteY = 120, kNotePitch = 12, kNoteWidth = 320;                       // px
constexpr double kTouchLabelX = art::kTouchColumnLeft + 6, kTouchValueX = art::kTouchColumnLeft + 60;
constexpr std::size_t kShownAddressLength = 40;  // characters of a long address shown
constexpr std::size_t kMaxNameLength = 16;
constexpr int kParentRoom = room_settings;
// The board a player runs on this machine with tools/boards.
constexpr std::string_view kLocalBoard = "http://127.0.0.1:8080";
// Up and down step the character under the cursor through these.
constexpr std::string_view kNameCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 _-.";

enum Row { kAddressRow, kNameRow, kBackRow, kRowCount };
constexpr std::array<std::string_view, kRowCount> kLabels = {"Board", "Name", "BACK"};

struct OnlineFields : MenuFields {
    double editing = 0;  // 1 while the name is being typed
    double at = 0;       // the typing cursor
    std::string draft;
    // The address config.cfg held on entry, offered beside off and the local board.
    std::string ownAddress;
    void visit(FieldVisitor& v) override {
        MenuFields::visit(v);
        v.real("editing", editing);
        v.real("at", at);
        v.text("draft", draft);
    }
};

std::string shownAddress(const std::string& a) {
    if (a.empty()) return "OFF";
    if (a.size() <= kShownAddressLength) return a;
    return a.substr(0, kShownAddressLength - 3) + "...";
}

// Left and right step through off, the local board and the player's own address.
void stepAddress(Game& game, OnlineFields& f, int dir) {
    std::vector<std::string> offered = {"", std::string(kLocalBoard)};
    if (!f.ownAddress.empty() && f.ownAddress != kLocalBoard) offered.push_back(f.ownAddress);
    const std::string now = boardsSetting(game).text;
    std::size_t at = 0;
    while (at < offered.size() && offered[at] != now) ++at;
    if (at == offered.size()) at = 0;
    const std::size_t n = offered.size();
    const std::size_t to = (at + n + std::size_t(dir < 0 ? n - 1 : 1)) % n;
    setBoardsUrl(game, offered[to]);
}

std::size_t cursorOf(const OnlineFields& f) {
    return std::min(f.draft.size(), std::size_t(f.at < 0 ? 0 : f.at));
}

// A key typed while the name is edited: letters (upper case), digits, space, - and ., and
// backspace. True when one was pressed: those keys then type, even where they also confirm or
// go back in menus.
bool typedKey(Game& game, OnlineFields& f) {
    InputState& in = game.input();
    const std::size_t at = cursorOf(f);
    if (in.pressed(key::Backspace)) {
        if (at > 0) f.draft.erase(at - 1, 1), f.at = double(at - 1);
        return true;
    }
    char typed = 0;
    for (char c = 'A'; c <= 'Z'; ++c)
        if (in.pressed(key::letter(c))) typed = c;
    for (int d = 0; d <= 9; ++d)
        if (in.pressed(key::Digit0 + d)) typed = char('0' + d);
    if (in.pressed(key::Space)) typed = ' ';
    if (in.pressed(key::Minus)) typed = '-';
    if (in.pressed(key::Period)) typed = '.';
    if (!typed) return false;
    if (f.draft.size() < kMaxNameLength) f.draft.insert(at, 1, typed), f.at = double(at + 1);
    return true;
}

// Typed keys go in at the cursor; up and down change the character under it, right moves on
// (adding a character at the end), left moves back; confirm (Enter, the pad's button) keeps
// the name, back (Escape, the pad's button) leaves it as it was.
void editName(Game& game, OnlineFields& f) {
    const InputActions& a = f.act;
    if (typedKey(game, f)) return;
    if (a.key_menuBack) {
        f.editing = 0;
        playSound(game, snd::menuConfirm);
        return;
    }
    if (a.key_menuSelect) {
        f.editing = 0;
        while (!f.draft.empty() && f.draft.back() == ' ') f.draft.pop_back();
        setBoardsName(game, f.draft);
        playSound(game, snd::menuConfirm);
        return;
    }
    const std::size_t at = cursorOf(f);
    if (a.key_up_pressed || a.key_down_pressed) {
        if (at == f.draft.size() && f.draft.size() < kMaxNameLength) f.draft += 'A';
        if (at < f.draft.size()) {
            const std::size_t i = kNameCharacters.find(f.draft[at]);
            const std::size_t n = kNameCharacters.size();
            const std::size_t from = i == std::string_view::npos ? 0 : i;
            f.draft[at] = kNameCharacters[(from + (a.key_up_pressed ? 1 : n - 1)) % n];
        }
    }
    if (a.key_right_pressed && at < f.draft.size() && at + 1 < kMaxNameLength) f.at = double(at + 1);
    if (a.key_left_pressed && at > 0) f.at = double(at - 1);
}

std::string nameValue(Game& game, const OnlineFields& f) {
    if (f.editing == 0) {
        const std::string name = boardsName(game);
        return name.empty() ? "CHOOSE ONE" : name;
    }
    std::string shown = f.draft;
    const std::size_t at = cursorOf(f);
    shown.insert(at, "[");
    shown.insert(std::min(shown.size(), at + 2), "]");
    if (at == f.draft.size()) shown.insert(shown.size() - 1, "_");
    return shown;
}

// The lines under the rows: what is wrong with the address or the name, what plain http
// means, and how to name another board.
std::vector<std::string> notes(Game& game, const OnlineFields& f) {
    std::vector<std::string> out;
    const BoardsSetting s = boardsSetting(game);
    if (!boardClientBuilt()) out.emplace_back("THIS BUILD CANNOT REACH BOARDS");
    if (!s.text.empty() && !s.address) out.push_back("THE ADDRESS CANNOT BE USED: " + s.why);
    if (!s.warning.empty()) out.push_back(s.warning);
    if (f.editing != 0)
        out.emplace_back("TYPE, OR UP/DOWN AND LEFT/RIGHT; CONFIRM KEEPS IT");
    else if (const std::string p = boardNameProblem(boardsName(game)); !s.text.empty() && !p.empty())
        out.push_back("NAME: " + p);
    out.emplace_back("ANOTHER BOARD: SET boardsUrl IN config.cfg");
    return out;
}

void onlineDrawOverlay(Game& game, Entity& e) {
    auto& f = e.fieldsOf<OnlineFields>();
    input_menus(game, f.act);
    if (f.editing != 0) {
        editName(game, f);
    } else {
        moveCursor(game, f.act, f.mpos, kRowCount - 1);
        const int row = int(f.mpos);
        const int dir = f.act.key_left_pressed ? -1 : f.act.key_right_pressed ? 1 : 0;
        if (row == kAddressRow && (dir != 0 || f.act.key_menuSelect)) {
            playSound(game, snd::menuConfirm);
            stepAddress(game, f, dir == 0 ? 1 : dir);
        } else if (row == kNameRow && f.act.key_menuSelect) {
            playSound(game, snd::menuConfirm);
            f.editing = 1;
            f.draft = boardsName(game);
            f.at = double(f.draft.size());
        } else if (f.act.key_menuBack || (row == kBackRow && f.act.key_menuSelect)) {
            playSound(game, snd::menuConfirm);
            game.rt.gotoRoom(kParentRoom);
        }
    }
    const bool touch = touchKeysShown(game);
    const double labelX = touch ? kTouchLabelX : kLabelX, valueX = touch ? kTouchValueX : kValueX;
    Canvas& c = game.canvas;
    c.setAlpha(1);
    c.setVAlign(VAlign::Top);
    c.setHAlign(HAlign::Centre);
    drawMenuText(game, kScreenWidth / 2.0, kTitleY, "Online");
    c.setHAlign(HAlign::Left);
    const std::string values[kRowCount] = {shownAddress(boardsSetting(game).text), nameValue(game, f), ""};
    for (int i = 0; i < kRowCount; ++i)
        drawMenuRow(game, labelX, valueX, kTopY + kPitch * i, kLabels[std::size_t(i)], values[i]);
    drawMenuArrow(game, labelX, kTopY + kPitch * f.mpos, kLabels[std::size_t(f.mpos)]);
    const double width = touch ? art::kTouchColumnWidth : kNoteWidth;
    const double x = touch ? art::kTouchColumnCentre : kScreenWidth / 2.0;
    double y = kNoteY;
    for (const std::string& line : notes(game, f)) {
        const std::string wrapped = wrapText(line, width);
        drawMenuLine(game, x, y, wrapped, HAlign::Centre);
        y += kNotePitch * double(1 + std::count(wrapped.begin(), wrapped.end(), '#'));
    }
}

void onlineCreate(Game& game, Entity& e) {
    auto& f = e.fieldsOf<OnlineFields>();
    f.mpos = 0;
    f.ownAddress = boardsSetting(game).text;
}

}  // namespace

void registerOnlinePage(Game& game) {
    KindInfo k;
    k.name = "onlineMenu";
    k.create = onlineCreate;
    k.drawOverlay = onlineDrawOverlay;
    game.kinds.add(k);
}

}  // namespace orb
