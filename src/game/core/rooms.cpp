/*
 * Looks rooms up by index or name in a table of rows, and checks a whole table for faults. The
 * span versions do the work; the Game versions hand them game.rooms. Lookup by index relies on
 * each row standing at its own index, which is proven at compile time for kRooms and reported by
 * roomTableFaults for any table given to it.
 */
#include "game/core/rooms.hpp"

#include <string>

#include "base/fatal.hpp"
#include "game/core/game.hpp"

namespace orb {

namespace {

constexpr bool rowsInOrder() {
    for (int i = 0; i < kRoomCount; ++i)
        if (kRooms[std::size_t(i)].id != i) return false;
    return true;
}
static_assert(rowsInOrder(), "every room's row stands at its index");

}  // namespace

const RoomRow& roomRow(std::span<const RoomRow> rows, int r) {
    if (r < 0 || std::size_t(r) >= rows.size()) internalError("no room has the index " + std::to_string(r));
    return rows[std::size_t(r)];
}

const RoomRow& roomRow(std::span<const RoomRow> rows, const std::string& name) {
    for (const RoomRow& row : rows)
        if (name == row.name) return row;
    internalError("no room is named '" + name + "'");
}

// An index outside the table answers false here, whereas roomRow treats it as an internal error.
bool isLevelRoom(std::span<const RoomRow> rows, int r) {
    return r >= 0 && std::size_t(r) < rows.size() && fliesIn(rows[std::size_t(r)].kind);
}

const RoomRow& roomRow(const Game& game, int r) { return roomRow(game.rooms, r); }
const RoomRow& roomRow(const Game& game, const std::string& name) { return roomRow(game.rooms, name); }
bool isLevelRoom(const Game& game, int r) { return isLevelRoom(game.rooms, r); }
bool isPausableRoom(std::span<const RoomRow> rows, int r) {
    return r >= 0 && std::size_t(r) < rows.size() && rows[std::size_t(r)].pausable;
}
bool isPausableRoom(const Game& game, int r) { return isPausableRoom(game.rooms, r); }

std::vector<std::string> roomTableFaults(std::span<const RoomRow> rows, bool (*hasBackdrop)(const std::string& room)) {
    std::vector<std::string> faults;
    const auto fault = [&](const RoomRow& r, const char* what) { faults.push_back(std::string(r.name) + ": " + what); };
    // No check ends the loop early, so one row can add several faults.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RoomRow& r = rows[i];
        if (r.id != RoomId(i)) fault(r, "its row does not stand at its index");
        if (fliesIn(r.kind)) {
            if (!hasBackdrop(backdropRecipe(r))) fault(r, "no backdrop recipe");
            // The null test must stay ahead of the dereference; an empty replay name counts as
            // missing too.
            if (r.kind != RoomKind::test && (r.level.replay == nullptr || *r.level.replay == '\0'))
                fault(r, "no stored replay");
        }
        if (showsScreen(r.kind) && r.screen == nullptr) fault(r, "a screen room with no screen");
        if (r.level.label && (!fliesIn(r.kind) || !r.level.recordKey || r.level.board == 0))
            fault(r, "offered by the level select without a level's record key and board");
        // Having no next room is allowed. In a table of 43 rows a next of 42 passes, while 43 or
        // -1 is a fault.
        if (r.level.next && (*r.level.next < 0 || std::size_t(*r.level.next) >= rows.size()))
            fault(r, "its next room is no room");
    }
    return faults;
}

}  // namespace orb
