// Pictures a whole room as one PNG, for checking level layouts by eye.
//   room_overview ROOM OUT.png [--room-file FILE] [--frames N] [--shrink N]
// The room is entered as the game does it and run for N frames (default 1) without input,
// then drawn view by view. --shrink N makes the picture N times smaller (each pixel the
// mean of an N x N block), for thumbnails.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/core/game.hpp"
#include "game/app/session.hpp"
#include "platform/png_file.hpp"
#include "platform/temp_folder.hpp"
#include "number_arg.hpp"
#include "shrink.hpp"

namespace {

// Bounds of the flags: an hour of play, and a thumbnail still a few pixels across.
constexpr long long kMaxFrames = 60LL * 60 * 60;
constexpr long long kMaxShrink = 32;

int usage() {
    std::fprintf(stderr, "usage: room_overview ROOM OUT.png [--room-file FILE] [--frames N] [--shrink N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc % 2 == 0) return usage();
    const std::string room = argv[1], out = argv[2];
    std::vector<std::string> args = {"--headless", "--frames", "0", "--room", room, "--store", "none"};
    long long frames = 1;
    int shrink = 1;
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--room-file") {
            args.insert(args.end(), {"--room-file", argv[i + 1]});
            continue;
        }
        const auto n = orb::tools::wholeNumberArg(argv[i + 1], flag == "--frames" ? 0 : 1, kMaxFrames);
        if (!n || (flag == "--shrink" && *n > kMaxShrink)) return usage();
        if (flag == "--frames") frames = *n;
        else if (flag == "--shrink") shrink = int(*n);
        else return usage();
    }
    // Saved data in a private folder of this run, removed at the end: runs side by side or of
    // other users never share one.
    const orb::TemporaryFolder saveDir;
    if (saveDir.path().empty()) {
        std::fprintf(stderr, "room_overview: cannot make a scratch folder\n");
        return 2;
    }
    args.insert(args.end(), {"--save-dir", saveDir.path()});
    std::string error;
    auto options = orb::parseCommandLine(args, error);
    auto session = options ? orb::Session::create(*options, error) : nullptr;
    if (!session) {
        std::fprintf(stderr, "room_overview: %s\n", error.c_str());
        return 2;
    }
    orb::Game& game = session->game();
    game.canvas.setRasterize(false);
    for (long long f = 0; f < 1 + frames; ++f) session->frame();
    game.canvas.setRasterize(true);
    int w = game.rt.roomWidth(), h = game.rt.roomHeight();
    std::vector<orb::Pixel> picture(std::size_t(w) * std::size_t(h));
    for (int vy = 0; vy < h; vy += orb::kScreenHeight) {
        for (int vx = 0; vx < w; vx += orb::kScreenWidth) {
            game.rt.drawRoomFrom(vx, vy);
            const auto& px = game.canvas.pixels();
            for (int y = 0; y < orb::kScreenHeight && vy + y < h; ++y)
                for (int x = 0; x < orb::kScreenWidth && vx + x < w; ++x)
                    picture[std::size_t(vy + y) * std::size_t(w) + std::size_t(vx + x)] =
                        px[std::size_t(y) * orb::kScreenWidth + std::size_t(x)];
        }
    }
    shrink = std::min(shrink, std::min(w, h));  // a tiny room still gives one pixel
    if (shrink > 1) picture = orb::tools::shrunk(picture, w, h, shrink);
    if (!orb::writePng(out, w, h, picture)) {
        std::fprintf(stderr, "room_overview: cannot write '%s'\n", out.c_str());
        return 2;
    }
    return 0;
}
