// The square slider: a block that travels the edges of a 100 px square (right, up, left,
// down) at 1 px per frame and rests at each corner; and the shadow that follows it.
#include "game/hazards/sliding_solid.hpp"

#include <iterator>

#include "base/math.hpp"
#include "game/core/game.hpp"
#include "game/core/image_names.hpp"
#include "game/hazards/wall.hpp"
#include "game/hazards/hazard_kinds.hpp"

namespace orb {

namespace {

constexpr double kSide = 100;         // px, side of the square; the start is its lower-left corner
constexpr double kRestFrames = 30;    // the corner wait counter's target
constexpr double kShadowOffset = 67;  // px left of and above the block

// States, in the order they follow each other: a leg, then the wait at the corner it ends at.
enum class MoveStep {  // dumps show the number
    right = 0,
    restLowerRight = 1,
    up = 2,
    restUpperRight = 3,
    left = 4,
    restUpperLeft = 5,
    down = 6,
    restAtStart = 7,
};
constexpr MoveStep kMoveSteps[] = {MoveStep::right, MoveStep::restLowerRight, MoveStep::up,
                                   MoveStep::restUpperRight, MoveStep::left, MoveStep::restUpperLeft,
                                   MoveStep::down, MoveStep::restAtStart};
constexpr int kMoveStepCount = int(std::size(kMoveSteps));

MoveStep following(MoveStep s) { return kMoveSteps[(int(s) + 1) % kMoveStepCount]; }
bool isLeg(MoveStep s) { return int(s) % 2 == 0; }

struct Leg {
    double dx, dy;              // px per frame
    double cornerX, cornerY;    // the corner it ends at, relative to the start
};
// By leg: right, up, left, down.
constexpr Leg kLegs[kMoveStepCount / 2] = {
    {+1, 0, kSide, 0},
    {0, -1, kSide, -kSide},
    {-1, 0, 0, -kSide},
    {0, +1, 0, 0},
};

struct SliderFields : FieldsBase {
    double startX = 0, startY = 0;
    MoveStep moveStep = MoveStep::right;
    double stepTimer = 0;  // frames waited at the present corner
    void visit(FieldVisitor& v) override {
        v.real("startX", startX);
        v.real("startY", startY);
        double state = double(moveStep);
        v.real("moveStep", state);
        v.real("stepTimer", stepTimer);
    }
};

void sliderCreate(Game&, Entity& e) {
    auto& f = e.fieldsOf<SliderFields>();
    f.startX = e.x;
    f.startY = e.y;
    f.moveStep = MoveStep::right;
    f.stepTimer = 0;
}

void travel(Entity& e, SliderFields& f, MoveStep state) {
    const Leg& leg = kLegs[int(state) / 2];
    e.x += leg.dx;
    e.y += leg.dy;
    bool arrived = leg.dx != 0 ? nearlyEqual(e.x, f.startX + leg.cornerX) : nearlyEqual(e.y, f.startY + leg.cornerY);
    if (!arrived) return;
    f.stepTimer = 0;
    f.moveStep = following(state);
}

void rest(SliderFields& f, MoveStep state) {
    f.stepTimer += 1;
    if (nearlyEqual(f.stepTimer, kRestFrames)) f.moveStep = following(state);
}

// The eight rules run in order each frame, so a wait begun by a leg's arrival already counts
// that frame: 29 frames at the three far corners, 30 at the start corner (whose wait hands
// over to the first leg only in the next frame); one circuit takes 513 frames.
void sliderStep(Game&, Entity& e) {
    auto& f = e.fieldsOf<SliderFields>();
    for (MoveStep state : kMoveSteps) {
        if (f.moveStep != state) continue;
        if (isLeg(state)) {
            travel(e, f, state);
        } else {
            rest(f, state);
        }
    }
}

// The shadow has no behaviour of its own and is harmless; it is drawn offset from the block.
void shadowDraw(Game& game, Entity&) {
    Entity* block = game.rt.first(hazardKinds(game).lv10_slidingSolid);
    const Image* shadow = game.image(img::kSliderShadow);
    if (!block || !shadow) return;
    game.canvas.drawSprite(*shadow, 0, {block->x - kShadowOffset, block->y - kShadowOffset});
}

}  // namespace

void registerSlidingSolid(Game& game) {
    KindInfo slider;
    slider.name = "lv10_slidingSolid";
    slider.parent = "wall";  // lethal to the ship and stops bullets
    slider.sprite = "spr_lv10_slidingSolid";
    slider.create = sliderCreate;
    slider.step = sliderStep;
    slider.draw = wallDraw;  // no drawing of its own: drawn as a wall
    game.kindSets.edit<HazardKinds>().lv10_slidingSolid = game.kinds.add(slider);

    KindInfo shadow;
    shadow.name = "lv10_sliderDecor";  // not a solid: the one kind of this group that is harmless
    shadow.sprite = "spr_lv10_sliderShadow";
    shadow.draw = shadowDraw;
    game.kindSets.edit<HazardKinds>().lv10_sliderDecor = game.kinds.add(shadow);
}

}  // namespace orb
