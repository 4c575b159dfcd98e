#include "game/achievements/unlock.hpp"

#include "game/core/game.hpp"
#include "game/core/settings_files.hpp"

namespace orb {

void unlockAchievement(Game& game, int n, const std::string& text) {
    if (n < 1 || n > 14) return;
    const std::string name = "ach" + std::to_string(n);
    double& flag = game.g.ach[std::size_t(n - 1)];
    (void)text;  // shown by the achievement toast
    game.store().setAchievement(name);
    flag = 1;
    SaveFolder& f = game.files();
    f.open(kProgressFile);
    f.write("ach", name, 1);
    f.close();
    game.console().commitSaveData();
}

}  // namespace orb
