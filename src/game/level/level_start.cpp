#include "game/level/level_start.hpp"

#include <charconv>

#include "engine/math.hpp"
#include "game/core/audio_routines.hpp"
#include "game/core/game.hpp"
#include "game/level/cover.hpp"
#include "game/level/palettes.hpp"
#include "game/level/room_order.hpp"

namespace orb {

namespace {

constexpr int kFadeInDepth = -999;
constexpr double kFadeStep = 0.1;

struct RoomMusic {
    int room;
    int track;         // 0: keep the track that plays
    bool fixedByRules; // false: a room file's `music` line may choose another
};

// Music by room. The rooms left open take the track of the level before them, or one that
// fits: level4 keeps level3's, level6 level5's, and so on; the finale and the secret levels
// reached from the level select get their own choice.
constexpr RoomMusic kRoomMusic[] = {
    {level1, 13, true},         {level2, 13, true},        {level3, 14, true},       {level4, 14, false},
    {level5, 15, true},         {level6, 15, false},       {level7, 10, true},       {level8, 10, false},
    {level9, 11, true},         {level10, 11, false},      {level11, 12, true},      {levelFinale, 12, false},
    {secretLevel1, 15, false},  {secretLevel2, 10, false}, {secretLevel3, 14, false}, {secretLevel4, 21, true},
    {secretLevel5, 20, true},   {snailLevel, 19, true},    {level1_blocked, 0, true}, {testRoom, 13, false},
};

// The room file's choice: a track number, or 0 for "keep".
int layoutTrack(const std::string& music) {
    int t = 0;
    if (music != "keep") std::from_chars(music.data(), music.data() + music.size(), t);
    return t;
}

int trackFor(Game& game) {
    for (const auto& rm : kRoomMusic) {
        if (rm.room != game.room()) continue;
        const RoomLayout* lay = game.rt.layout(game.room());
        if (!rm.fixedByRules && lay && lay->music) return layoutTrack(*lay->music);
        return rm.track;
    }
    return 0;
}

struct FadeFields : FieldsBase {
    double fadeLevel = 1;
    void visit(FieldVisitor& v) override { v.real("fadeLevel", fadeLevel); }
};

void fadeInCreate(Game&, Entity& e) { e.fieldsOf<FadeFields>().fadeLevel = 1; }

// A full-screen cover that clears over 10 frames as the level comes into view.
void fadeInDrawOverlay(Game& game, Entity& e) {
    auto& f = e.fieldsOf<FadeFields>();
    e.alpha = f.fadeLevel;
    f.fadeLevel -= kFadeStep;
    if (atOrBelow(f.fadeLevel, 0)) game.rt.destroy(e);
    drawCover(game, f.fadeLevel);
}

}  // namespace

void levelStart(Game& game) {
    game.rt.create(game.k.levelFadeIn, 0, 0, kFadeInDepth);
    levelColors(game);
    if (Entity* ship = game.rt.first(game.k.player)) {
        game.g.startX = ship->x;
        game.g.startY = ship->y;
    }
}

void levelRoomCreation(Game& game) {
    levelStart(game);
    if (game.room() == level1) game.g.lastLevelPlayed = level1 - 1;
    if (int track = trackFor(game); track > 0) playMusic(game, track);
}

void registerLevelStart(Game& game) {
    KindInfo k;
    k.name = "levelFadeIn";
    k.create = fadeInCreate;
    k.drawOverlay = fadeInDrawOverlay;
    k.depth = kFadeInDepth;
    game.k.levelFadeIn = game.kinds.add(k);
}

}  // namespace orb
