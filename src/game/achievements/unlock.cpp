#include "game/achievements/unlock.hpp"

#include "game/achievements/achievement_toast.hpp"
#include "game/core/game.hpp"
#include "game/core/settings_files.hpp"

namespace orb {

void unlockAchievement(Game& game, ach::Id id) {
    // A modified game earns nothing, nor an assisted attempt what its assist makes easier:
    // no toast, no flag, nothing reported or written.
    if (!achievementOpen(game, id)) return;
    const AchievementRow& row = achievementRow(id);
    const std::string name = row.flag;
    double& flag = achievementFlag(game.g, id);
    // Only a first unlock is announced; everything after runs on every call, so an
    // achievement reset in the store is reported again at its next site.
    if (flag == 0) {
        game.g.achievementToastString = row.toastText;
        showAchievementToast(game);
    }
    game.store().setAchievement(name);
    flag = 1;
    SaveFolder& f = game.files();
    f.open(kProgressFile);
    f.write("ach", name, 1);
    // A failed write keeps the achievement for this run only; the store has it already.
    if (f.close()) game.console().commitSaveData();
}

}  // namespace orb
