#pragma once
// The game's side of an online board (docs/BOARDS.md): off until the player sets its address
// (`boardsUrl` in config.cfg, or the Online page). Then every new personal best of a timed
// single-level attempt or a full speedrun is uploaded in the background under the player's
// name (`boardsName`) and secret (platform/board_secret.hpp); an upload that does not get
// through stays in boards.queue and goes again at the next start. The level select shows each
// board's best time and can fetch its best run to race as the ghost.
//
// Every call goes through the client on `Services::boards` and its answer is read after a
// frame (`boardsAfterFrame`), never inside one; nothing of it reaches play or the state hash.
#include <optional>
#include <string>
#include <string_view>

#include "platform/board_client.hpp"

namespace orb {

struct Game;

constexpr const char* kBoardsQueueFile = "boards.queue";

// The address as config.cfg holds it ("" : off), whether it can be used, and what the Online
// page warns about it.
struct BoardsSetting {
    std::string text;
    std::optional<BoardAddress> address;  // none: off, or not usable (see `why`)
    std::string why;                      // why the address cannot be used
    std::string warning;                  // plain http to another machine: the secret goes unencrypted
};
BoardsSetting boardsSetting(Game& game);
void setBoardsUrl(Game& game, std::string_view url);
std::string boardsName(Game& game);
void setBoardsName(Game& game, std::string_view name);
// Why the server would refuse this name ("" : none); the server's own rule, checked early.
std::string boardNameProblem(std::string_view name);

// True when this run talks to a board: a client, and an address that can be used.
bool boardsOn(Game& game);

// The start of a run: the uploads left in the queue go again (and again whenever the level
// select asks the boards).
void boardsAtStart(Game& game);
// After every frame: the best replays kept in it go up, and the answers that came in are read.
// A headless run first waits for the answers of its calls, so it plays the same every time.
void boardsAfterFrame(Game& game, bool waitForAnswers);

// The end of a run that a board could list: what its result screen says until an upload says
// more (a new best is "uploading" from the frame it is kept).
void boardsRunEnded(Game& game, bool boardRun);
// The level select's first visit of the run (and the first after an upload) fetches every
// level's board; every visit sends the queued uploads again.
void askBoardBests(Game& game);
// What the level select shows for the board of `room` ("" : nothing known).
std::string boardBestLine(Game& game, const std::string& room);
// Fetches the board's best run of `room` to race it as the ghost; false when the board has
// none known.
bool askRaceTheBest(Game& game, const std::string& room);

}  // namespace orb
