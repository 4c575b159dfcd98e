#include "game/modes/online_boards.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <vector>

#include "base/checked_int.hpp"
#include "engine/json_reader.hpp"
#include "game/core/game.hpp"
#include "game/core/rooms.hpp"
#include "game/core/settings_files.hpp"
#include "game/modes/run_records.hpp"
#include "game/speedrun/replay_file.hpp"
#include "platform/atomic_file.hpp"
#include "platform/board_secret.hpp"

namespace orb {

namespace {

constexpr std::string_view kOptionsSection = "options";
constexpr std::string_view kUrlKey = "boardsUrl", kNameKey = "boardsName";
constexpr std::string_view kQueueSection = "pending";
constexpr std::string_view kSpeedrunBoard = "speedrun";
constexpr std::size_t kMaxNameLength = 16;
constexpr std::size_t kMaxSettingLength = 512;
// A headless run waits at most this long after a frame for the board's answers.
constexpr std::chrono::seconds kHeadlessWait{150};

// What a call in flight is for: the kind, then the board or file it concerns.
constexpr std::string_view kUploadShown = "upload:", kUploadQuiet = "retry:", kBest = "best:", kRun = "run:";

BoardClient* client(Game& game) { return game.sv.boards; }

std::string readSetting(Game& game, std::string_view key) {
    SaveFolder& f = game.files();
    f.open(kOptionsFile);
    std::string v = f.readText(kOptionsSection, key, "");
    static_cast<void>(f.close());
    if (v.size() > kMaxSettingLength) v.clear();
    return v;
}

void writeSetting(Game& game, std::string_view key, std::string_view value) {
    SaveFolder& f = game.files();
    f.open(kOptionsFile);
    f.writeText(kOptionsSection, key, value);
    static_cast<void>(f.close());
}

// The board a best replay file belongs to: "best_ROOM.replay" is the board ROOM.
std::string boardOfFile(std::string_view file) {
    if (file == kSpeedrunReplayName) return std::string(kSpeedrunBoard);
    constexpr std::string_view head = "best_", tail = ".replay";
    if (!file.starts_with(head) || !file.ends_with(tail) || file.size() <= head.size() + tail.size()) return {};
    return std::string(file.substr(head.size(), file.size() - head.size() - tail.size()));
}

// Every file a board takes: each level room's best and the best speedrun.
std::vector<std::string> boardFiles(Game& game) {
    std::vector<std::string> out;
    for (int r = 0; r < kRoomCount; ++r)
        if (isLevelRoom(r)) out.push_back(personalBestReplayName(game.rt.roomName(r)));
    out.emplace_back(kSpeedrunReplayName);
    return out;
}

// The best replays waiting in the queue, read in one go.
std::vector<std::string> queuedFiles(Game& game) {
    std::vector<std::string> out;
    SaveFolder& f = game.files();
    f.open(kBoardsQueueFile);
    for (const std::string& file : boardFiles(game))
        if (f.read(kQueueSection, file, 0) == 1) out.push_back(file);
    static_cast<void>(f.close());
    return out;
}

// Every upload still waiting that is not on its way already goes again, quietly.
void sendQueued(Game& game, const std::string& besides = {});

void markQueued(Game& game, const std::string& file, bool queued) {
    SaveFolder& f = game.files();
    f.open(kBoardsQueueFile);
    f.write(kQueueSection, file, queued ? 1 : 0);
    static_cast<void>(f.close());
}

int call(Game& game, BoardCall c, std::string purpose) {
    c.tag = game.online.nextTag++;
    const int tag = c.tag;
    if (!client(game)->send(std::move(c))) return 0;
    game.online.calls[tag] = std::move(purpose);
    return tag;
}

BoardCall getCall(const BoardAddress& to, std::string path, std::size_t maxBytes = 64 * 1024) {
    BoardCall c;
    c.to = to;
    c.path = std::move(path);
    c.maxAnswerBytes = maxBytes;
    return c;
}

// Sends the best replay `file` up. Without a name or a secret it stays queued and the line
// says why.
void upload(Game& game, const std::string& file, bool shown) {
    const BoardsSetting s = boardsSetting(game);
    if (!s.address) return;
    const std::string name = boardsName(game);
    auto say = [&](std::string line) {
        if (shown) game.online.resultLine = std::move(line);
    };
    if (const std::string problem = boardNameProblem(name); !problem.empty())
        return say("BOARD: CHOOSE A NAME ON THE ONLINE PAGE");
    std::string why;
    const std::optional<std::string> secret = boardSecret(game.files().dir(), why);
    if (!secret) return say("BOARD: NOT UPLOADED: NO SECRET KEPT");
    const FileRead replay = readFile(game.files().dir() + "/" + file, kMaxReplayBytes);
    if (replay.status != ReadStatus::Ok) {
        markQueued(game, file, false);  // nothing left to send
        return say("BOARD: NOT UPLOADED: THE REPLAY CANNOT BE READ");
    }
    BoardCall c;
    c.post = true;
    c.to = *s.address;
    c.path = "/runs";
    c.body = replay.content;
    c.headers = {{"X-Orbivane-Name", name}, {"X-Orbivane-Secret", *secret}};
    if (call(game, std::move(c), std::string(shown ? kUploadShown : kUploadQuiet) + file) == 0)
        return say("BOARD: BUSY, WILL RETRY");
    say("BOARD: UPLOADING");
}

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

// Only what the game's font shows, and not too much of it: the server's reason is outside text.
std::string shownText(const std::string& s, std::size_t most = 48) {
    std::string out;
    for (unsigned char c : s)
        if (out.size() < most) out += c >= ' ' && c < 0x7F ? char(c) : '?';
    return out;
}

// Whether an upload of `file` is still waiting for its answer.
bool uploadOnItsWay(const Game& game, const std::string& file) {
    for (const auto& [tag, purpose] : game.online.calls)
        if (purpose == std::string(kUploadShown) + file || purpose == std::string(kUploadQuiet) + file) return true;
    return false;
}

void uploadAnswered(Game& game, const BoardAnswer& a, const std::string& file, bool shown) {
    std::string line;
    const std::optional<JsonValue> json = parseJson(a.body);
    const bool refused = a.status >= 400 && a.status < 500 && a.status != 408 && a.status != 429;
    // A newer best of the same file sent meanwhile keeps it queued until its own answer.
    const bool newerOnItsWay = uploadOnItsWay(game, file);
    if (a.status == 201) {
        if (!newerOnItsWay) markQueued(game, file, false);
        const std::optional<double> rank = json ? json->numberOf("rank") : std::nullopt;
        line = rank ? "BOARD: UPLOADED, RANK " + std::to_string(clampToInt<long long>(*rank)) : "BOARD: UPLOADED";
        game.online.bestsAsked = false;  // the level select asks the boards again
        sendQueued(game, file);  // something else waiting goes up behind it
    } else if (refused) {
        // The board will not take this run as it is: sending it again changes nothing.
        if (!newerOnItsWay) markQueued(game, file, false);
        const std::optional<std::string> why = json ? json->textOf("error") : std::nullopt;
        line = "BOARD: NOT UPLOADED: " + upper(shownText(why.value_or("refused (" + std::to_string(a.status) + ")")));
    } else if (a.status == 0) {
        line = "BOARD: NOT REACHED, WILL RETRY";
    } else {
        line = "BOARD: BUSY, WILL RETRY";
    }
    if (shown) game.online.resultLine = line;
}

void bestAnswered(Game& game, const BoardAnswer& a, const std::string& board) {
    if (a.status != 200) return;
    const std::optional<JsonValue> json = parseJson(a.body);
    const JsonValue* entries = json ? json->member("entries") : nullptr;
    if (!entries || entries->type != JsonValue::Type::array) return;
    BoardBest best;
    if (!entries->items.empty()) {
        const JsonValue& first = entries->items.front();
        best.name = shownText(first.textOf("name").value_or(""), kMaxNameLength);
        best.timeText = shownText(first.textOf("timeText").value_or(""), 16);
        const double id = first.numberOf("id").value_or(0);
        best.id = id >= 1 && id == std::floor(id) ? clampToInt<long long>(id) : 0;
    }
    game.online.bests[board] = best;
}

// A downloaded run is checked as every replay is before it is raced: its size, that it reads
// as a replay, that this build recorded it, and that it is a timed attempt of the room asked for.
void runAnswered(Game& game, const BoardAnswer& a, const std::string& room) {
    BoardsState& o = game.online;
    if (o.raceRoom != room) return;  // the player has moved on
    o.raceRoom.clear();
    if (a.status != 200) {
        o.raceLine = a.status == 0 ? upper(a.error) : "THE BOARD HAS NO SUCH RUN";
        return;
    }
    std::string error;
    const std::optional<ReplayFile> r =
        a.body.size() > kMaxReplayBytes ? std::nullopt : parseReplayFile(a.body, "the board's run", error);
    if (!r || r->build != ORBIVANE_VERSION || r->room != room || r->mode != GameMode::solo ||
        r->solo != SoloMode::solospeedrun) {
        o.raceLine = !r ? "THE BOARD'S RUN IS NO REPLAY" : "THE BOARD'S RUN IS OF ANOTHER BUILD OR LEVEL";
        return;
    }
    o.race = BoardsState::Race{room, a.body};
    o.raceStart = true;
    o.raceLine.clear();
}

void sendQueued(Game& game, const std::string& besides) {
    for (const std::string& file : queuedFiles(game)) {
        if (file != besides && !uploadOnItsWay(game, file)) upload(game, file, false);
    }
}

void answered(Game& game, const BoardAnswer& a) {
    const auto it = game.online.calls.find(a.tag);
    if (it == game.online.calls.end()) return;
    const std::string purpose = std::move(it->second);
    game.online.calls.erase(it);
    const std::string_view p = purpose;
    if (p.starts_with(kUploadShown)) uploadAnswered(game, a, purpose.substr(kUploadShown.size()), true);
    if (p.starts_with(kUploadQuiet)) uploadAnswered(game, a, purpose.substr(kUploadQuiet.size()), false);
    if (p.starts_with(kBest)) bestAnswered(game, a, purpose.substr(kBest.size()));
    if (p.starts_with(kRun)) runAnswered(game, a, purpose.substr(kRun.size()));
}

}  // namespace

BoardsSetting boardsSetting(Game& game) {
    BoardsSetting s;
    if (!game.online.url) game.online.url = readSetting(game, kUrlKey);
    s.text = *game.online.url;
    if (s.text.empty()) return s;
    s.address = parseBoardAddress(s.text, s.why);
    if (s.address && s.address->https && !boardHttpsBuilt()) {
        s.address.reset();
        s.why = "this build cannot reach https boards";
    }
    if (s.address && !s.address->https && !s.address->loopback)
        s.warning = "PLAIN HTTP: YOUR RUNS AND SECRET GO UNENCRYPTED";
    return s;
}

void setBoardsUrl(Game& game, std::string_view url) {
    writeSetting(game, kUrlKey, url);
    game.online.url = std::string(url);
    game.online.bests.clear();
    game.online.bestsAsked = false;
}

std::string boardsName(Game& game) {
    if (!game.online.name) game.online.name = readSetting(game, kNameKey);
    return *game.online.name;
}

void setBoardsName(Game& game, std::string_view name) {
    writeSetting(game, kNameKey, name);
    game.online.name = std::string(name);
}

std::string boardNameProblem(std::string_view name) {
    if (name.empty()) return "no name chosen";
    if (name.size() > kMaxNameLength) return "a name has at most 16 characters";
    if (name.front() == ' ' || name.back() == ' ' || name.find("  ") != std::string_view::npos)
        return "no space at either end or two side by side";
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && std::string_view(" _-.").find(c) == std::string_view::npos)
            return "letters, digits, space, _ - and . only";
    return {};
}

bool boardsOn(Game& game) {
    return client(game) && boardClientBuilt() && boardsSetting(game).address.has_value();
}

void boardsAtStart(Game& game) {
    if (boardsOn(game)) sendQueued(game);
}

void boardsAfterFrame(Game& game, bool waitForAnswers) {
    BoardsState& o = game.online;
    if (!client(game)) return o.kept.clear();
    for (const std::string& file : std::exchange(o.kept, {})) {
        if (!boardsOn(game) || boardOfFile(file).empty()) continue;
        // Queued before it is sent: a game closed or killed meanwhile sends it at its next start.
        markQueued(game, file, true);
        upload(game, file, true);
    }
    if (o.calls.empty()) return;
    if (waitForAnswers) static_cast<void>(client(game)->waitIdle(kHeadlessWait));
    for (const BoardAnswer& a : client(game)->take()) answered(game, a);
}

void boardsRunEnded(Game& game, bool boardRun) {
    game.online.resultLine = boardRun && boardsOn(game) ? "BOARD: NOT A NEW BEST, NOT UPLOADED" : "";
}

void askBoardBests(Game& game) {
    BoardsState& o = game.online;
    if (!boardsOn(game)) return;
    sendQueued(game);  // what did not get through before tries again at every visit
    if (o.bestsAsked) return;
    o.bestsAsked = true;
    const BoardAddress to = *boardsSetting(game).address;
    for (int n = 0; n < kRecordLevels; ++n) {
        const std::string room = game.rt.roomName(recordLevelRoom(n));
        call(game, getCall(to, "/boards/" + room), std::string(kBest) + room);
    }
}

std::string boardBestLine(Game& game, const std::string& room) {
    if (!boardsOn(game)) return {};
    const auto it = game.online.bests.find(room);
    if (it == game.online.bests.end()) return {};
    if (it->second.name.empty()) return "Board: no runs yet";
    return "Board: " + it->second.timeText + " " + it->second.name;
}

bool askRaceTheBest(Game& game, const std::string& room) {
    BoardsState& o = game.online;
    const auto it = o.bests.find(room);
    if (!boardsOn(game) || it == o.bests.end() || it->second.id == 0) return false;
    const BoardAddress to = *boardsSetting(game).address;
    if (call(game, getCall(to, "/runs/" + std::to_string(it->second.id), kMaxReplayBytes + 1), std::string(kRun) + room) == 0)
        return false;
    o.raceRoom = room;
    o.raceLine = "FETCHING THE BEST RUN";
    return true;
}

}  // namespace orb
