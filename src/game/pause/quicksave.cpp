#include "game/pause/quicksave.hpp"

#include <cmath>

#include "game/core/game.hpp"
#include "game/core/settings_files.hpp"
#include "platform/base64.hpp"

namespace orb {

namespace {
constexpr const char* kSection = "save_dnt";

std::string whole(double v) { return std::to_string((long long)std::llround(v)); }
}  // namespace

void quicksave(Game& game) {
    SaveFolder& f = game.files();
    GameGlobals& g = game.g;
    // The new save replaces the old one whole; written fresh and swapped in at close, so a
    // crash while saving leaves the previous save rather than none.
    f.openFresh(kQuicksaveFile);
    const std::pair<const char*, std::string> keys[] = {
        {"gameMode", g.gameMode},        {"level", whole(game.room())},     {"deaths", whole(g.deaths)},
        {"timer", whole(g.timer)},       {"time", whole(g.timeCounter)},    {"token", whole(g.secretCollectibles)},
        {"timeDisp", g.timeDisp},        {"slowtime", whole(g.slowTimer)},
    };
    for (const auto& [key, text] : keys) f.writeText(kSection, key, base64Encode(text));
    f.close();
    game.console().commitSaveData();
}

}  // namespace orb
