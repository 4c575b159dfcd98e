/*
 * Fills the image store by running the paint groups one after another, and supplies the small
 * helpers that wrap painted frames into an Image. The groups share only the store passed to them.
 * Many of them register closures instead of pictures, so a name is known at start-up while its
 * pixels are painted at the first look-up. The warm-up list is separate from this registration: it
 * holds bare names in drawing order, and nothing here checks them against the store.
 */
#include <iterator>
#include <utility>

#include "art/images.hpp"
#include "art/pad_glyphs.hpp"

namespace orb {

namespace {

// The loading screen's warm-up order.
const char* const kWarmUpNames[] = {
    "bg_clouds1", "bg_clouds2", "bg_diagBGSolid", "bg_diagBGTrans", "bg_farStars", "bg_farStars_transparent",
    "bg_fur", "bg_granite", "bg_graniteClouds", "bg_loadScreen", "bg_loadScreenNoSave", "bg_mainMenu",
    "bg_midCloudsTrans", "bg_midClouds_moreTrans", "bg_noise", "bg_scatter", "bg_scatterHighlight", "bg_stars1",
    "bg_strings", "bg_temp", "bg_transNoise", "spr_achToastBar", "spr_achToastFlash", "spr_barofdeath",
    "spr_bar_long", "spr_blast", "spr_blast_hr", "spr_blast_prism", "spr_blast_vesper", "spr_bullet",
    "spr_bullet1", "spr_bullet_hr", "spr_collectible", "spr_counter", "spr_halfCircle", "spr_level0_shadowDecor",
    "spr_levelSelectBorder", "spr_levelSelectMenuGuide", "spr_levelSelectPreviews", "spr_levelSelectTextBorder",
    "spr_lv0_solid", "spr_lv10_shadowDecor", "spr_lv10_sliderShadow", "spr_lv10_slidingSolid", "spr_lv10_solid",
    "spr_lv1_shadow", "spr_lv1_solid", "spr_lv1_solid_textured", "spr_lv3a_rotator", "spr_lv3a_shadowDecor",
    "spr_lv3a_solid", "spr_lv3b_4way", "spr_lv3b_rotatorSolo", "spr_lv3b_shadowDecor", "spr_lv3b_solid",
    "spr_lv3_shadowDecor", "spr_lv3_solid", "spr_lv4MovingSolid", "spr_lv4_shadowDecor", "spr_lv4_solid",
    "spr_lv5_shadowDecor", "spr_lv5_solid", "spr_lv6_rotator", "spr_lv6_shadowDecor", "spr_lv6_solid",
    "spr_lv7_crusher", "spr_lv7_crusherGlow", "spr_lv7_shadowDecor", "spr_lv7_solid", "spr_lv8_rotator",
    "spr_lv8_shadowDecor", "spr_lv8_solid", "spr_lv9_rotator", "spr_lv9_shadowDecor", "spr_lv9_solid",
    "spr_lvfinaleGlow", "spr_menuArrow", "spr_movingBlock", "spr_playerGlow", "spr_pointer_blank",
    "spr_pointer_blank_display", "spr_pointer_blue", "spr_pointer_default", "spr_pointer_lines", "spr_pointer_red",
    "spr_pointer_simpleWhite", "spr_secretCollectible", "spr_secretGate", "spr_secretLevel1_shadowDecor",
    "spr_secretLevel1_solid", "spr_secretLevel3_shadowDecor", "spr_secretLevel3_solid",
    "spr_secretLevel4_highlightDecor", "spr_secretLevel4_shadowDecor", "spr_secretLevel4_solid", "spr_shipLocked",
    "spr_ship_8bit", "spr_ship_black", "spr_ship_default", "spr_ship_lattice", "spr_ship_cometHead",
    "spr_ship_gold", "spr_ship_hitbox", "spr_ship_inverse", "spr_ship_invisible", "spr_ship_kestrel",
    "spr_ship_lancer", "spr_ship_modern", "spr_ship_drifter", "spr_ship_switchblue", "spr_ship_switchred",
    "spr_ship_tipJar", "spr_ship_prism", "spr_ship_vesper", "spr_sl3_solid", "spr_sl5_solid", "spr_solid",
    "spr_solid_33", "spr_solid_45", "spr_solid_angularCurve", "spr_solid_fullCircle", "spr_solid_fullCurve",
    "spr_solid_fullhump", "spr_solid_halfCircle", "spr_solid_halfCurve", "spr_solid_halfHump",
    "spr_ss2_solidBall", "spr_turretBarrel", "spr_turretDecor", "spr_ui_controls_switch", "spr_ui_CurrentPointer",
    "spr_ui_CurrentShip", "spr_ui_pointerSelect", "spr_ui_shipSelector", "spr_ui_shipSelectorText",
    "spr_ui_singleLineText", "spr_ui_YoloMedal", "spr_upStart", "spr_wall", "spr_win", "tile_sky",
};

}  // namespace

// A group's names reach the store only through its call here, so a new group needs its own line.
void generateImages(ImageStore& store) {
    art::addShipImages(store);
    art::addEffectImages(store);
    art::addSolidImages(store);
    art::addDecorImages(store);
    art::addHazardImages(store);
    art::addBackgroundImages(store);
    art::addUiImages(store);
    art::addTitleImages(store);
    art::addTouchImages(store);
    art::addPadGlyphImages(store);
}

// Copies the table into a new vector, keeping its order. The braces pick the iterator-pair
// constructor, since a pointer to a table entry does not convert to std::string.
std::vector<std::string> warmUpImageNames() { return {std::begin(kWarmUpNames), std::end(kWarmUpNames)}; }

namespace art {

// The other two assemblers end here. The origin is in pixels from the top-left corner of a frame,
// and one origin serves all frames.
Image imageAt(std::string name, std::vector<ImageFrame> frames, double originX, double originY) {
    Image img;
    img.name = std::move(name);
    img.originX = originX;
    img.originY = originY;
    img.frames = std::move(frames);
    return img;
}

Image imageTopLeft(std::string name, std::vector<ImageFrame> frames) {
    return imageAt(std::move(name), std::move(frames), 0, 0);
}

void topLeftLater(ImageStore& store, std::string name, std::function<ImageFrame()> paint) {
    // The name is copied, not moved, because it is both the store's key and part of the closure.
    // The closure outlives this call, so anything `paint` refers to must still exist at look-up.
    store.addLater(name, [name, paint = std::move(paint)] { return imageTopLeft(name, {paint()}); });
}

Image imageCentred(std::string name, std::vector<ImageFrame> frames) {
    // Measured before the frames are moved away below. Only frame 0 counts, so frames of other
    // sizes would sit off centre. Halves are kept: a 5 x 5 frame gets 2.5, 2.5. No frames gives 0,
    // 0.
    double ox = frames.empty() ? 0 : frames[0].width / 2.0;
    double oy = frames.empty() ? 0 : frames[0].height / 2.0;
    return imageAt(std::move(name), std::move(frames), ox, oy);
}

}  // namespace art

}  // namespace orb
