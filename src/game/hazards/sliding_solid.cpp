// The square slider: a block that travels the edges of a 100 px square (right, up, left,
// down) at 1 px per frame and rests at each corner; and the shadow that follows it.
#include "game/hazards/sliding_solid.hpp"

#include "base/math.hpp"
#include "game/core/game.hpp"
#include "game/core/image_names.hpp"
#include "game/hazards/wall.hpp"

namespace orb {

namespace {

constexpr double kSide = 100;         // px, side of the square; the start is its lower-left corner
constexpr double kRestFrames = 30;    // the corner wait counter's target
constexpr int kStates = 8;            // even states travel a leg, odd states wait at a corner
constexpr double kShadowOffset = 67;  // px left of and above the block

struct Leg {
    double dx, dy;              // px per frame
    double cornerX, cornerY;    // the corner it ends at, relative to the start
};
constexpr Leg kLegs[kStates / 2] = {
    {+1, 0, kSide, 0},
    {0, -1, kSide, -kSide},
    {-1, 0, 0, -kSide},
    {0, +1, 0, 0},
};

struct SliderFields : FieldsBase {
    double startX = 0, startY = 0;
    double moveStep = 0;   // state 0..7
    double stepTimer = 0;  // frames waited at the present corner
    void visit(FieldVisitor& v) override {
        v.real("startX", startX);
        v.real("startY", startY);
        v.real("moveStep", moveStep);
        v.real("stepTimer", stepTimer);
    }
};

void sliderCreate(Game&, Entity& e) {
    auto& f = e.fieldsOf<SliderFields>();
    f.startX = e.x;
    f.startY = e.y;
    f.moveStep = 0;
    f.stepTimer = 0;
}

void travel(Entity& e, SliderFields& f, int state) {
    const Leg& leg = kLegs[state / 2];
    e.x += leg.dx;
    e.y += leg.dy;
    bool arrived = leg.dx != 0 ? nearlyEqual(e.x, f.startX + leg.cornerX) : nearlyEqual(e.y, f.startY + leg.cornerY);
    if (!arrived) return;
    f.stepTimer = 0;
    f.moveStep = state + 1;
}

void rest(SliderFields& f, int state) {
    f.stepTimer += 1;
    if (nearlyEqual(f.stepTimer, kRestFrames)) f.moveStep = (state + 1) % kStates;
}

// The eight rules run in order each frame, so a wait begun by a leg's arrival already counts
// that frame: 29 frames at the three far corners, 30 at the start corner (whose wait hands
// over to state 0 only in the next frame); one circuit takes 513 frames.
void sliderStep(Game&, Entity& e) {
    auto& f = e.fieldsOf<SliderFields>();
    for (int state = 0; state < kStates; ++state) {
        if (!nearlyEqual(f.moveStep, state)) continue;
        if (state % 2 == 0) {
            travel(e, f, state);
        } else {
            rest(f, state);
        }
    }
}

// The shadow has no behaviour of its own and is harmless; it is drawn offset from the block.
void shadowDraw(Game& game, Entity&) {
    Entity* block = game.rt.first(game.k.lv10_slidingSolid);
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
    game.k.lv10_slidingSolid = game.kinds.add(slider);

    KindInfo shadow;
    shadow.name = "lv10_sliderDecor";  // not a solid: the one kind of this group that is harmless
    shadow.sprite = "spr_lv10_sliderShadow";
    shadow.draw = shadowDraw;
    game.k.lv10_sliderDecor = game.kinds.add(shadow);
}

}  // namespace orb
