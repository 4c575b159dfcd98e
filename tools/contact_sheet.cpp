// Contact sheets: what a player sees, for looking at the art of every room at once.
//   contact_sheet OUT_DIR [ROOM ...] [--shrink N]
//   contact_sheet --empty [ROOM ...]
// For each level room a picture OUT_DIR/ROOM.png of three moments of its stored route
// (data/replays/ROOM.input, flown as the executable flies it with --set gameMode=unlimited):
// a sixth, a half and five sixths of the way to the frame the level is won, side by side.
// For the front end one picture OUT_DIR/frontend.png of every menu and result screen, each
// as it stands a second and a half after it is entered. With no ROOM named, every level
// room and the front end are pictured; "frontend" names the front end alone. --shrink N
// makes each picture N times smaller (each pixel the mean of an N x N block).
// --empty pictures nothing: it prints, per level room, the stretches of its stored route of a
// second and a half or more in which the view shows little but backdrop (solids and hazards
// under 4 % of it), with where the view stood, so decoration can be placed where a player would
// otherwise look at nothing.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/app/session.hpp"
#include "game/core/game.hpp"
#include "game/core/rooms.hpp"
#include "level_rooms.hpp"
#include "number_arg.hpp"
#include "shrink.hpp"
#include "platform/png_file.hpp"
#include "platform/temp_folder.hpp"
#include "game/hazards/hazard_kinds.hpp"

namespace {

constexpr long long kMaxRouteFrames = 60LL * 60 * 10;  // a route longer than ten minutes is cut there
constexpr long long kScreenSettle = 90;                // frames a screen runs before it is pictured
constexpr int kGap = 4;                                // px between the pictures of a sheet
constexpr int kColumns = 4;                            // front-end screens per row
constexpr long long kMaxShrink = 8;
const orb::Pixel kSheetBack = orb::makePixel(24, 24, 28);
constexpr double kMoments[] = {1.0 / 6, 0.5, 5.0 / 6};

using Frame = std::vector<orb::Pixel>;

struct Sheet {
    int w = 0, h = 0;
    std::vector<orb::Pixel> px;
    Sheet(int cols, int rows)
        : w(cols * orb::kScreenWidth + (cols - 1) * kGap),
          h(rows * orb::kScreenHeight + (rows - 1) * kGap),
          px(std::size_t(w) * std::size_t(h), kSheetBack) {}
    void put(int col, int row, const Frame& f) {
        const int ox = col * (orb::kScreenWidth + kGap), oy = row * (orb::kScreenHeight + kGap);
        for (int y = 0; y < orb::kScreenHeight; ++y)
            std::copy_n(f.begin() + std::ptrdiff_t(y) * orb::kScreenWidth, orb::kScreenWidth,
                        px.begin() + std::ptrdiff_t(oy + y) * w + ox);
    }
};

// The picture `shrink` times smaller, each pixel the mean of its block.
void shrinkSheet(Sheet& s, int shrink) {
    if (shrink > 1) s.px = orb::tools::shrunk(s.px, s.w, s.h, shrink);
}

bool fileExists(const std::string& path) { return std::ifstream(path).good(); }

std::unique_ptr<orb::Session> startRoom(const std::string& room, bool withReplay, const std::string& saveDir) {
    std::vector<std::string> args = {"--headless", "--frames", "0", "--room", room, "--store", "none",
                                      "--save-dir", saveDir};
    const std::string replay = std::string(ORBIVANE_DATA_DIR) + "/replays/" + room + ".input";
    if (withReplay) args.insert(args.end(), {"--set", "gameMode=unlimited"});
    if (withReplay && fileExists(replay)) args.insert(args.end(), {"--input", replay});
    std::string error;
    auto options = orb::parseCommandLine(args, error);
    auto session = options ? orb::Session::create(*options, error) : nullptr;
    if (!session) std::fprintf(stderr, "contact_sheet: %s: %s\n", room.c_str(), error.c_str());
    return session;
}

// Frames from entering the room until it is left (the level won) or the cut.
long long routeLength(const std::string& room, const std::string& saveDir) {
    auto session = startRoom(room, true, saveDir);
    if (!session) return -1;
    orb::Game& game = session->game();
    game.canvas.setRasterize(false);
    session->frame();
    const int roomIndex = game.room();
    long long f = 0;
    while (f < kMaxRouteFrames && game.room() == roomIndex) {
        session->frame();
        ++f;
    }
    return f;
}

// The frames asked for (counted from entering the room), as drawn with their overlays.
bool capture(const std::string& room, bool withReplay, const std::vector<long long>& at, const std::string& saveDir,
             std::vector<Frame>& out) {
    auto session = startRoom(room, withReplay, saveDir);
    if (!session) return false;
    orb::Game& game = session->game();
    game.canvas.setRasterize(false);
    session->frame();
    const long long last = *std::max_element(at.begin(), at.end());
    for (long long f = 1; f <= last; ++f) {
        const bool wanted = std::find(at.begin(), at.end(), f) != at.end();
        game.canvas.setRasterize(wanted);
        session->frame();
        if (wanted) out.push_back(game.canvas.pixels());
    }
    return true;
}

bool write(const std::string& path, Sheet& sheet, int shrink) {
    shrinkSheet(sheet, shrink);
    if (orb::writePng(path, sheet.w, sheet.h, sheet.px)) return true;
    std::fprintf(stderr, "contact_sheet: cannot write '%s'\n", path.c_str());
    return false;
}

bool levelSheet(const std::string& room, const std::string& dir, int shrink, const std::string& saveDir) {
    const long long length = routeLength(room, saveDir);
    if (length < 0) return false;
    std::vector<long long> at;
    for (double m : kMoments) at.push_back(std::max(1LL, (long long)(double(length) * m)));
    std::vector<Frame> frames;
    if (!capture(room, true, at, saveDir, frames)) return false;
    Sheet sheet(int(frames.size()), 1);
    for (std::size_t i = 0; i < frames.size(); ++i) sheet.put(int(i), 0, frames[i]);
    std::printf("%s: frames %lld, %lld, %lld of %lld\n", room.c_str(), at[0], at[1], at[2], length);
    return write(dir + "/" + room + ".png", sheet, shrink);
}

std::vector<std::string> frontEndRooms() {
    std::vector<std::string> rooms;
    for (int r = 0; r < orb::kRoomCount; ++r) {
        const orb::RoomKind k = orb::roomRow(r).kind;
        if (k == orb::RoomKind::frontEnd || k == orb::RoomKind::result) rooms.push_back(orb::roomRow(r).name);
    }
    return rooms;
}

bool frontEndSheet(const std::string& dir, int shrink, const std::string& saveDir) {
    const std::vector<std::string> rooms = frontEndRooms();
    std::vector<Frame> frames;
    for (const std::string& room : rooms)
        if (!capture(room, false, {kScreenSettle}, saveDir, frames)) return false;
    const int rows = int((frames.size() + kColumns - 1) / kColumns);
    Sheet sheet(kColumns, rows);
    for (std::size_t i = 0; i < frames.size(); ++i) sheet.put(int(i) % kColumns, int(i) / kColumns, frames[i]);
    std::printf("frontend: %zu screens\n", frames.size());
    return write(dir + "/frontend.png", sheet, shrink);
}

// True when the view shows something of the place: solids, hazards or turrets over at least
// kSomething of it (by their boxes). A pickup or a shot alone in the air is still a view of
// nothing but backdrop.
constexpr double kSomething = 0.04;

bool viewShowsPlace(orb::Game& game) {
    const double l = game.rt.viewX, t = game.rt.viewY, r = l + orb::kScreenWidth, b = t + orb::kScreenHeight;
    double covered = 0;
    for (orb::Entity* e : game.rt.allEntities()) {
        if (!e->active || e->removed) continue;
        if (!game.kinds.isA(e->kind, hazardKinds(game).wall) && !game.kinds.isA(e->kind, hazardKinds(game).turretBarrel)) continue;
        const orb::Box box = game.rt.boundingBox(*e);
        const double w = std::min(r, box.right) - std::max(l, box.left), h = std::min(b, box.bottom) - std::max(t, box.top);
        if (w > 0 && h > 0) covered += w * h;
    }
    return covered >= kSomething * orb::kScreenWidth * orb::kScreenHeight;
}

constexpr long long kEmptyStretch = 90;  // frames: a second and a half of nothing

bool emptyViews(const std::string& room, const std::string& saveDir) {
    auto session = startRoom(room, true, saveDir);
    if (!session) return false;
    orb::Game& game = session->game();
    game.canvas.setRasterize(false);
    session->frame();
    const int roomIndex = game.room();
    long long start = -1, f = 0, total = 0;
    double sumX = 0, sumY = 0;
    auto report = [&](long long end) {
        if (start >= 0 && end - start >= kEmptyStretch) {
            const double n = double(end - start);
            std::printf("%s: frames %lld .. %lld show nothing, the view about (%.0f, %.0f)\n", room.c_str(), start,
                        end - 1, sumX / n + orb::kScreenWidth / 2.0, sumY / n + orb::kScreenHeight / 2.0);
            total += end - start;
        }
        start = -1, sumX = sumY = 0;
    };
    for (; f < kMaxRouteFrames && game.room() == roomIndex; ++f) {
        session->frame();
        if (game.room() != roomIndex) break;
        if (viewShowsPlace(game)) {
            report(f);
            continue;
        }
        if (start < 0) start = f;
        sumX += game.rt.viewX, sumY += game.rt.viewY;
    }
    report(f);
    std::printf("%s: %lld of %lld frames in stretches of nothing\n", room.c_str(), total, f);
    return true;
}

int usage() {
    std::fprintf(stderr, "usage: contact_sheet OUT_DIR [ROOM ...] [--shrink N] | --empty [ROOM ...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string dir = argv[1];
    if (dir == "--empty") {
        const orb::TemporaryFolder scratch;
        if (scratch.path().empty()) return 2;
        std::vector<std::string> rooms(argv + 2, argv + argc);
        if (rooms.empty()) rooms = orb::tools::levelRooms();
        bool ok = true;
        for (const std::string& room : rooms) ok = emptyViews(room, scratch.path()) && ok;
        return ok ? 0 : 1;
    }
    std::vector<std::string> rooms;
    int shrink = 1;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--shrink" && i + 1 < argc) {
            const auto n = orb::tools::wholeNumberArg(argv[++i], 1, kMaxShrink);
            if (!n) return usage();
            shrink = int(*n);
        } else if (!a.empty() && a[0] != '-') {
            rooms.push_back(a);
        } else {
            return usage();
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "contact_sheet: cannot make '%s'\n", dir.c_str());
        return 2;
    }
    const orb::TemporaryFolder scratch;  // the runs' saved data, never the player's
    if (scratch.path().empty()) {
        std::fprintf(stderr, "contact_sheet: no scratch folder\n");
        return 2;
    }
    const bool all = rooms.empty();
    if (all) rooms = orb::tools::levelRooms();
    bool ok = true;
    for (const std::string& room : rooms)
        if (room != "frontend") ok = levelSheet(room, dir, shrink, scratch.path()) && ok;
    if (all || std::find(rooms.begin(), rooms.end(), "frontend") != rooms.end())
        ok = frontEndSheet(dir, shrink, scratch.path()) && ok;
    return ok ? 0 : 1;
}
