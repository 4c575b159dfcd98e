// The Online page of "More Settings": the board's address and the player's name on it.
// Left and right on the address row step between off, a board on this machine and the
// player's own address; confirm opens a text entry for it, as for the name.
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
    double editing = 0;  // the entry open, if any (kNotEditing, kEditingName, kEditingAddress)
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

// What a text entry takes: the characters up and down step through, how long it may grow,
// how many characters of it show around the cursor, and whether typed letters are lower case
// (an address) or upper case (a name; up and down reach the others).
struct Entry {
    std::string_view characters;
    std::size_t maxLength;
    std::size_t shown;
    bool address;
};
constexpr Entry kNameEntry{kNameCharacters, kMaxNameLength, kMaxNameLength, false};
constexpr Entry kAddressEntry{"abcdefghijklmnopqrstuvwxyz0123456789.:/-_[]ABCDEFGHIJKLMNOPQRSTUVWXYZ", 200, 34, true};
// What `OnlineFields::editing` holds.
constexpr double kNotEditing = 0, kEditingName = 1, kEditingAddress = 2;
const Entry& entryOf(const OnlineFields& f) { return f.editing == kEditingAddress ? kAddressEntry : kNameEntry; }

// The character a key typed in the entry stands for (0: none of the entry's).
char typedCharacter(const InputState& in, const Entry& entry) {
    const bool shift = in.held(key::Shift);
    char typed = 0;
    for (char c = 'A'; c <= 'Z'; ++c)
        if (in.pressed(key::letter(c))) typed = entry.address && !shift ? char(c - 'A' + 'a') : c;
    for (int d = 0; d <= 9; ++d)
        if (in.pressed(key::Digit0 + d)) typed = char('0' + d);
    if (in.pressed(key::Minus)) typed = shift ? '_' : '-';
    if (in.pressed(key::Period)) typed = '.';
    if (!entry.address && in.pressed(key::Space)) typed = ' ';
    if (entry.address && in.pressed(key::Semicolon)) typed = ':';
    if (entry.address && in.pressed(key::Slash)) typed = '/';
    if (entry.address && in.pressed(key::LeftBracket)) typed = '[';
    if (entry.address && in.pressed(key::RightBracket)) typed = ']';
    return entry.characters.find(typed) == std::string_view::npos ? 0 : typed;
}

// A key typed while an entry is open goes in at the cursor, Backspace takes the character
// before it. True when a typing key was pressed, of use or not: those keys then type, even
// where they also confirm or go back in menus (A, Z, S, X, Space).
bool typedKey(Game& game, OnlineFields& f) {
    const InputState& in = game.input();
    const Entry& entry = entryOf(f);
    const std::size_t at = cursorOf(f);
    if (in.pressed(key::Backspace)) {
        if (at > 0) f.draft.erase(at - 1, 1), f.at = double(at - 1);
        return true;
    }
    const char typed = typedCharacter(in, entry);
    if (typed && f.draft.size() < entry.maxLength) f.draft.insert(at, 1, typed), f.at = double(at + 1);
    bool typingKey = typed != 0 || in.pressed(key::Space);
    for (char c = 'A'; c <= 'Z'; ++c) typingKey = typingKey || in.pressed(key::letter(c));
    return typingKey;
}

void keep(Game& game, OnlineFields& f) {
    while (!f.draft.empty() && f.draft.back() == ' ') f.draft.pop_back();
    if (f.editing == kEditingAddress) {
        setBoardsUrl(game, f.draft);
        f.ownAddress = f.draft;
    } else {
        setBoardsName(game, f.draft);
    }
}

// Typed keys go in at the cursor; up and down change the character under it, right moves on
// (adding a character at the end), left moves back; confirm (Enter, the pad's button) keeps
// the text, back (Escape, the pad's button) leaves it as it was.
void editText(Game& game, OnlineFields& f) {
    const InputActions& a = f.act;
    const Entry& entry = entryOf(f);
    if (typedKey(game, f)) return;
    if (a.key_menuBack || a.key_menuSelect) {
        if (a.key_menuSelect) keep(game, f);
        f.editing = kNotEditing;
        playSound(game, snd::menuConfirm);
        return;
    }
    const std::size_t at = cursorOf(f);
    if (a.key_up_pressed || a.key_down_pressed) {
        if (at == f.draft.size() && f.draft.size() < entry.maxLength) f.draft += entry.characters.front();
        if (at < f.draft.size()) {
            const std::size_t i = entry.characters.find(f.draft[at]);
            const std::size_t n = entry.characters.size();
            const std::size_t from = i == std::string_view::npos ? 0 : i;
            f.draft[at] = entry.characters[(from + (a.key_up_pressed ? 1 : n - 1)) % n];
        }
    }
    if (a.key_right_pressed && at < f.draft.size() && at + 1 < entry.maxLength) f.at = double(at + 1);
    if (a.key_left_pressed && at > 0) f.at = double(at - 1);
}

void openEntry(Game& game, OnlineFields& f, double which) {
    playSound(game, snd::menuConfirm);
    f.editing = which;
    f.draft = which == kEditingAddress ? boardsSetting(game).text : boardsName(game);
    f.at = double(f.draft.size());
}

// The draft with its cursor in brackets, as much of it as the entry shows around the cursor.
std::string draftShown(const OnlineFields& f) {
    const Entry& entry = entryOf(f);
    const std::size_t at = cursorOf(f);
    const std::size_t from = at + 1 > entry.shown ? at + 1 - entry.shown : 0;
    std::string shown = f.draft.substr(from, entry.shown);
    const std::size_t c = at - from;
    if (c < shown.size())
        shown.replace(c, 1, "[" + shown.substr(c, 1) + "]");
    else
        shown += "[_]";
    return (from > 0 ? "..." : "") + shown;
}

std::string nameValue(Game& game, const OnlineFields& f) {
    if (f.editing == kEditingName) return draftShown(f);
    const std::string name = boardsName(game);
    return name.empty() ? "CHOOSE ONE" : name;
}

std::string addressValue(Game& game, const OnlineFields& f) {
    if (f.editing == kEditingAddress) return draftShown(f);
    return shownAddress(boardsSetting(game).text);
}

// The lines under the rows: what is wrong with the address or the name, what plain http
// means, and how to name another board.
std::vector<std::string> notes(Game& game, const OnlineFields& f) {
    std::vector<std::string> out;
    const BoardsSetting s = boardsSetting(game);
    if (!boardClientBuilt()) out.emplace_back("THIS BUILD CANNOT REACH BOARDS");
    if (!s.text.empty() && !s.address) out.push_back("THE ADDRESS CANNOT BE USED: " + s.why);
    if (!s.warning.empty()) out.push_back(s.warning);
    if (f.editing != kNotEditing)
        out.emplace_back("TYPE, OR UP/DOWN AND LEFT/RIGHT; ENTER KEEPS IT, ESC DROPS IT");
    else if (const std::string p = boardNameProblem(boardsName(game)); !s.text.empty() && !p.empty())
        out.push_back("NAME: " + p);
    if (f.editing == kNotEditing && int(f.mpos) == kAddressRow)
        out.emplace_back("LEFT/RIGHT: OFF, THIS MACHINE, YOUR OWN; CONFIRM: TYPE ONE");
    return out;
}

void onlineDrawOverlay(Game& game, Entity& e) {
    auto& f = e.fieldsOf<OnlineFields>();
    input_menus(game, f.act);
    if (f.editing != kNotEditing) {
        editText(game, f);
    } else {
        moveCursor(game, f.act, f.mpos, kRowCount - 1);
        const int row = int(f.mpos);
        const int dir = f.act.key_left_pressed ? -1 : f.act.key_right_pressed ? 1 : 0;
        if (row == kAddressRow && dir != 0) {
            playSound(game, snd::menuConfirm);
            stepAddress(game, f, dir);
        } else if (row == kAddressRow && f.act.key_menuSelect) {
            openEntry(game, f, kEditingAddress);
        } else if (row == kNameRow && f.act.key_menuSelect) {
            openEntry(game, f, kEditingName);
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
    const std::string values[kRowCount] = {addressValue(game, f), nameValue(game, f), ""};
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
