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
    int track;  // 0: keep the track that plays
};

// Music by room. The rooms the rules leave open take the track of the level before them,
// or one that fits: level4 keeps level3's, level6 level5's, and so on; the secret levels
// reached through level select and the finale get their own choice.
constexpr RoomMusic kRoomMusic[] = {
    {level1, 13},       {level2, 13},       {level3, 14},       {level4, 14},      {level5, 15},
    {level6, 15},       {level7, 10},       {level8, 10},       {level9, 11},      {level10, 11},
    {level11, 12},      {levelFinale, 12},  {secretLevel1, 15}, {secretLevel2, 10}, {secretLevel3, 14},
    {secretLevel4, 21}, {secretLevel5, 20}, {snailLevel, 19},   {level1_blocked, 0}, {testRoom, 13},
};

int trackFor(Game& game) {
    // A room file may choose the track of a room the rules leave open.
    if (const RoomLayout* lay = game.rt.layout(game.room()); lay && lay->music) {
        const std::string& m = *lay->music;
        if (m == "keep") return 0;
        int t = 0;
        std::from_chars(m.data(), m.data() + m.size(), t);
        return t;
    }
    for (const auto& rm : kRoomMusic)
        if (rm.room == game.room()) return rm.track;
    return 0;
}

bool roomFixesMusic(int room) {
    switch (room) {
        case level1: case level2: case level3: case level5: case level7: case level9: case level11:
        case secretLevel4: case secretLevel5: case snailLevel: case level1_blocked:
            return true;
        default:
            return false;
    }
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
    if (const Image* cover = game.image("spr_win"))
        game.canvas.drawStretched(*cover, 0, -kCoverMargin, -kCoverMargin, kScreenWidth + 2 * kCoverMargin,
                                  kScreenHeight + 2 * kCoverMargin, 0xFFFFFF, f.fadeLevel);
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
    int track = roomFixesMusic(game.room()) ? 0 : trackFor(game);
    for (const auto& rm : kRoomMusic)
        if (roomFixesMusic(game.room()) && rm.room == game.room()) track = rm.track;
    if (track > 0) playMusic(game, track);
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
