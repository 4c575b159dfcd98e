#pragma once
// The achievements' numbers. They stand here, below every subsystem, so that the room table
// can say which achievement opens a level and which one its win earns; the achievement table
// itself (game/achievements) holds the rest of each achievement's facts.
namespace orb::ach {

enum Id : int {
    beatGame = 1,
    beatGameUnder10Minutes = 2,
    tenCollectibles = 3,
    gate = 4,
    rideCircle = 5,
    noDeaths = 6,
    noSlowMotion = 7,
    yoloMainStages = 8,
    under45Seconds = 9,
    secretLevel1 = 10, secretLevel2 = 11, secretLevel3 = 12, secretLevel4 = 13, secretLevel5 = 14,
};

}  // namespace orb::ach
