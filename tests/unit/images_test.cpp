/*
 * Paints the whole picture set once into a store shared by the fixture's tests, then measures the
 * pixels: sizes, origins, solid masks, opacity, greys and seams. Those tests look pictures up by
 * name or number and only read them, so the store built at suite start serves them all. The
 * ImagesPaint tests do without that store and try the painting routines on small frames of their
 * own. Most tests loop over a table or list of names and stream the name into the failure message,
 * since the line number alone would not tell which picture failed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "art/images.hpp"
#include "art/paint.hpp"
#include "base/image_store.hpp"

namespace orb {
namespace {

// Pixels of a frame that show anything at all.
int paintedPixels(const ImageFrame& f) {
    // An alpha of 1 counts just as much as 255; colour is not looked at, so an opaque black pixel
    // counts too.
    return int(std::count_if(f.pixels.begin(), f.pixels.end(), [](Pixel p) { return pixelA(p) > 0; }));
}

// GoogleTest runs the suite set-up once before the first of these tests and the tear-down once
// after the last. A test that changed the store would therefore change what later tests see.
class ImagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        store_ = new ImageStore();
        generateImages(*store_);
    }
    static void TearDownTestSuite() {
        delete store_;
        store_ = nullptr;
    }
    // Looks a picture up and hands back a reference that is usable even when the name is missing:
    // the failure is recorded and an empty static image takes its place, so the caller's loop can
    // go on to the next name.
    static const Image& image(const std::string& name) {
        const Image* img = store_->find(name);
        // ADD_FAILURE is used because the fatal ASSERT macros return without a value and so do not
        // compile in a function that returns a reference.
        if (!img) ADD_FAILURE() << "missing image " << name;
        static const Image kEmpty{};
        return img ? *img : kEmpty;
    }
    static ImageStore* store_;
};
// The static member needs this one definition outside the class. It stays null until the suite
// set-up runs, so it must not be used by plain TEST cases.
ImageStore* ImagesTest::store_ = nullptr;

// Nineteen names, the lock picture among them, so the lock is held to the same size, centring and
// difference checks as the ships.
const std::vector<std::string> kShipNames = {
    "spr_ship_default", "spr_ship_8bit",   "spr_ship_lancer",   "spr_ship_prism",     "spr_ship_inverse",
    "spr_ship_switchblue", "spr_ship_switchred", "spr_ship_kestrel", "spr_ship_invisible", "spr_ship_vesper",
    "spr_ship_drifter", "spr_ship_black",  "spr_ship_gold",     "spr_ship_tipJar",    "spr_ship_modern",
    "spr_ship_hitbox", "spr_ship_lattice", "spr_ship_cometHead", "spr_shipLocked",
};

// Background layers that must repeat seamlessly.
const std::vector<std::string> kTilingLayers = {
    "bg_clouds1", "bg_clouds2", "bg_diagBGSolid", "bg_diagBGTrans", "bg_farStars", "bg_farStars_transparent",
    "bg_fur", "bg_granite", "bg_graniteClouds", "bg_midCloudsTrans", "bg_midClouds_moreTrans", "bg_noise",
    "bg_scatter", "bg_scatterHighlight", "bg_stars1", "bg_strings", "bg_temp", "bg_transNoise", "tile_sky",
};

// A plain scan of the list for an exact, case-sensitive match. It serves to prove that the extra
// names tested below really lie outside the list.
bool isWarmUp(const std::string& name) {
    for (const auto& n : warmUpImageNames())
        if (n == name) return true;
    return false;
}

// The order is pinned at three places: first, last and index 21. Adding or removing an entry ahead
// of index 21 moves spr_achToastBar and fails here even if the total is corrected.
TEST_F(ImagesTest, WarmUpListHasItsOrderAndNoRepeats) {
    auto names = warmUpImageNames();
    // Fatal on purpose: front(), back() and names[21] below would read outside a list that came
    // back too short.
    ASSERT_EQ(names.size(), 141u);
    EXPECT_EQ(names.front(), "bg_clouds1");
    EXPECT_EQ(names[21], "spr_achToastBar");
    EXPECT_EQ(names.back(), "tile_sky");
    // A set drops duplicates, so one repeated name would leave 140 entries against 141.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
}

TEST_F(ImagesTest, EveryNamedImageExistsWithFramesOfSize) {
    std::vector<std::string> names = warmUpImageNames();
    // These five must be painted although the warm-up list leaves them out. If one moved into the
    // list, the check inside the loop would report it, as it would then be tested twice.
    for (const char* extra : {"spr_blast_coins", "spr_blast_lancer", "spr_blast_kestrel", "spr_loadingScreen",
                              "spr_ui_pcControlSplash"}) {
        EXPECT_FALSE(isWarmUp(extra)) << extra;
        names.push_back(extra);
    }
    for (const auto& name : names) {
        const Image* img = store_->find(name);
        // Both ASSERT lines stop the test, because the lines after them go through the pointer and
        // rely on there being frames to measure.
        ASSERT_NE(img, nullptr) << name;
        ASSERT_FALSE(img->frames.empty()) << name;
        for (const auto& f : img->frames) {
            EXPECT_GT(f.width, 0) << name;
            EXPECT_GT(f.height, 0) << name;
            // Pixel loops in these tests walk the buffer by index and take width times height for
            // its length: a 64 by 64 frame must hold exactly 4096 pixels.
            EXPECT_EQ(f.pixels.size(), std::size_t(f.width) * std::size_t(f.height)) << name;
            EXPECT_EQ(f.width, img->width()) << name << ": frames differ in size";
            EXPECT_GT(paintedPixels(f), 0) << name << ": a frame with no pixel at all";
        }
    }
}

// The expected layout of one picture. The origin is a double because an odd size centres on half a
// pixel: spr_menuArrow is 7 by 7 with its origin at 3.5, 3.5.
struct Geometry {
    const char* name;
    int width, height, frames;
    double originX, originY;
};

TEST_F(ImagesTest, SizesFramesAndOriginsFollowTheLayouts) {
    // The origin is often the centre or the top left corner, but not in every row:
    // spr_turretBarrel is 8 by 20 with its origin at (4, 16), so it lies 4 pixels above the bottom
    // edge. Other tests lean on these sizes when they compare two pictures index by index.
    const Geometry table[] = {
        {"spr_blast_hr", 64, 64, 1, 32, 32},          {"spr_blast", 64, 64, 1, 32, 32},
        {"spr_blast_prism", 64, 64, 1, 32, 32},       {"spr_blast_vesper", 48, 48, 3, 24, 24},
        {"spr_blast_coins", 24, 24, 4, 12, 12},       {"spr_blast_lancer", 8, 8, 1, 4, 4},
        {"spr_blast_kestrel", 8, 8, 1, 4, 4},         {"spr_playerGlow", 48, 48, 1, 24, 24},
        {"spr_win", 16, 16, 1, 0, 0},                 {"spr_collectible", 12, 12, 2, 6, 6},
        {"spr_secretCollectible", 12, 12, 2, 6, 6},   {"spr_secretGate", 32, 48, 1, 16, 24},
        {"spr_finaleCollectible", 16, 16, 2, 8, 8},
        {"spr_counter", 16, 16, 1, 0, 0},             {"spr_upStart", 32, 16, 1, 0, 0},
        {"spr_lvfinaleGlow", 64, 64, 1, 32, 32},      {"spr_solid", 32, 32, 1, 0, 0},
        {"spr_solid_halfCircle", 32, 16, 1, 0, 0},    {"spr_solid_fullhump", 32, 16, 1, 0, 0},
        {"spr_solid_halfHump", 16, 16, 1, 0, 0},      {"spr_halfCircle", 32, 16, 1, 0, 0},
        {"spr_lv1_shadow", 32, 32, 1, 0, 0},          {"spr_barofdeath", 128, 8, 1, 64, 4},
        {"spr_bar_long", 256, 8, 1, 128, 4},          {"spr_lv3a_rotator", 96, 8, 1, 48, 4},
        {"spr_lv3b_4way", 96, 96, 1, 48, 48},         {"spr_lv3b_rotatorSolo", 64, 8, 1, 32, 4},
        {"spr_lv6_rotator", 160, 8, 1, 80, 4},        {"spr_lv8_rotator", 128, 10, 1, 64, 5},
        {"spr_lv9_rotator", 192, 8, 1, 96, 4},        {"spr_lv7_crusher", 32, 32, 1, 0, 0},
        {"spr_lv7_crusherGlow", 32, 32, 1, 0, 0},     {"spr_movingBlock", 32, 32, 1, 0, 0},
        {"spr_lv4MovingSolid", 48, 16, 1, 0, 0},      {"spr_lv10_slidingSolid", 32, 32, 1, 0, 0},
        {"spr_lv10_sliderShadow", 32, 32, 1, 0, 0},   {"spr_ss2_solidBall", 32, 32, 4, 16, 16},
        {"spr_turretBarrel", 8, 20, 1, 4, 16},        {"spr_turretDecor", 16, 10, 1, 8, 5},
        {"spr_bullet", 64, 64, 1, 32, 32},            {"spr_bullet1", 64, 64, 1, 32, 32},
        {"spr_bullet_hr", 64, 64, 1, 32, 32},         {"bg_loadScreen", 384, 216, 1, 0, 0},
        {"bg_loadScreenNoSave", 384, 216, 1, 0, 0},   {"bg_mainMenu", 384, 216, 1, 0, 0},
        {"spr_loadingScreen", 384, 216, 1, 0, 0},     {"spr_achToastBar", 184, 10, 1, 92, 3},
        {"spr_achToastFlash", 106, 10, 1, 0, 3},       {"spr_levelSelectBorder", 68, 40, 1, 0, 0},
        {"spr_levelSelectMenuGuide", 384, 216, 1, 0, 0}, {"spr_levelSelectPreviews", 64, 36, 16, 0, 0},
        {"spr_levelSelectTextBorder", 88, 14, 1, 0, 0}, {"spr_menuArrow", 7, 7, 1, 3.5, 3.5},
        {"spr_ui_controls_switch", 384, 216, 1, 0, 0}, {"spr_ui_CurrentPointer", 24, 24, 1, 0, 0},
        {"spr_ui_CurrentShip", 24, 24, 1, 0, 0},      {"spr_ui_pointerSelect", 24, 24, 1, 0, 0},
        {"spr_ui_shipSelector", 24, 24, 1, 0, 0},     {"spr_ui_shipSelectorText", 48, 16, 1, 0, 0},
        {"spr_ui_singleLineText", 384, 10, 1, 192, 5}, {"spr_ui_YoloMedal", 12, 12, 1, 0, 0},
    };
    for (const auto& g : table) {
        const Image& img = image(g.name);
        EXPECT_EQ(img.width(), g.width) << g.name;
        EXPECT_EQ(img.height(), g.height) << g.name;
        // The cast avoids comparing a signed number with an unsigned one.
        EXPECT_EQ(int(img.frames.size()), g.frames) << g.name;
        EXPECT_DOUBLE_EQ(img.originX, g.originX) << g.name;
        EXPECT_DOUBLE_EQ(img.originY, g.originY) << g.name;
    }
}

TEST_F(ImagesTest, ShipsAreCentredAndSmall) {
    for (const auto& name : kShipNames) {
        const Image& img = image(name);
        EXPECT_GE(img.width(), 9) << name;
        EXPECT_LE(img.width(), 16) << name;
        EXPECT_LE(img.height(), 16) << name;
        // Dividing by 2.0 keeps the half: a ship 9 pixels wide must have its origin at 4.5, where
        // whole-number division would ask for 4.
        EXPECT_DOUBLE_EQ(img.originX, img.width() / 2.0) << name;
        EXPECT_DOUBLE_EQ(img.originY, img.height() / 2.0) << name;
    }
}

// The pointer is centred on the ship and turned so that up faces the pickup: its art must
// point up and stand clear of the ship under its centre.
TEST_F(ImagesTest, PointersPointUpFromAboveTheShip) {
    for (const char* name : {"spr_pointer_default", "spr_pointer_simpleWhite", "spr_pointer_lines", "spr_pointer_red",
                             "spr_pointer_blue", "spr_pointer_blank", "spr_pointer_blank_display"}) {
        const Image& img = image(name);
        const ImageFrame& f = img.frame(0);
        EXPECT_DOUBLE_EQ(img.originX, img.width() / 2.0) << name;
        EXPECT_DOUBLE_EQ(img.originY, img.height() / 2.0) << name;
        int lowest = -1, topRowWidth = -1, bottomRowWidth = 0;
        // Rows are read from the top down. The first row with a solid pixel fixes the top width,
        // while the bottom width and the lowest row are overwritten by each later one, so they end
        // up describing the last. Empty rows are skipped, so gaps in the art do no harm.
        for (int y = 0; y < f.height; ++y) {
            int w = 0;
            for (int x = 0; x < f.width; ++x) w += f.solidAt(x, y) ? 1 : 0;
            if (w == 0) continue;
            if (topRowWidth < 0) topRowWidth = w;
            bottomRowWidth = w;
            lowest = y;
        }
        // A picture without solid pixels leaves lowest at -1, which would pass the clearance check
        // below without proving anything.
        ASSERT_GE(lowest, 0) << name;
        // More than 8 rows must lie between the art and the centre. In a picture 48 high the
        // origin is 24, so row 15 is the lowest that may be solid.
        EXPECT_LT(lowest, img.originY - 8) << name << " reaches into the ship";
        // The blank pointer has a single painted pixel, so its top and bottom rows are the same
        // row and a strict comparison of widths could not hold.
        if (std::string(name) != "spr_pointer_blank") {
            EXPECT_LT(topRowWidth, bottomRowWidth) << name << " tip not up";
        }
    }
}

TEST_F(ImagesTest, ShipsAndTheLockAreAllDifferent) {
    // Starting j after i compares each pair once and no picture with itself: 19 names make 171
    // pairs.
    for (std::size_t i = 0; i < kShipNames.size(); ++i)
        for (std::size_t j = i + 1; j < kShipNames.size(); ++j) {
            const ImageFrame& a = image(kShipNames[i]).frame(0);
            const ImageFrame& b = image(kShipNames[j]).frame(0);
            // The sizes belong to the comparison, because frames of 9 by 12 and 12 by 9 both hold
            // 108 pixels and could have equal pixel lists while looking different.
            bool same = a.width == b.width && a.height == b.height && a.pixels == b.pixels;
            EXPECT_FALSE(same) << kShipNames[i] << " looks like " << kShipNames[j];
        }
}

TEST_F(ImagesTest, ImageNumbersResolveToTheirImages) {
    const std::pair<int, const char*> table[] = {
        {130, "spr_shipLocked"},      {97, "spr_pointer_default"},  {98, "spr_pointer_blue"},
        {99, "spr_pointer_red"},      {100, "spr_pointer_simpleWhite"}, {101, "spr_pointer_lines"},
        {102, "spr_pointer_blank"},
    };
    for (const auto& [number, name] : table) {
        // Goes through the number instead of the name, then checks the name of what came back, so
        // two numbers swapped with each other are caught.
        const Image* img = store_->byNumber(number);
        ASSERT_NE(img, nullptr) << number;
        EXPECT_EQ(img->name, name) << number;
    }
    // A number without a picture has to give null and not some neighbouring picture.
    EXPECT_EQ(store_->byNumber(91), nullptr);
}

// One point of a silhouette: whether the pixel at x, y, counted from the top left, is solid in the
// first frame.
struct Probe {
    const char* name;
    int x, y;
    bool solid;
};

TEST_F(ImagesTest, ContactShapesHaveTheirSilhouettes) {
    // Probes sit close to the edges where they can. For spr_solid_45, (30, 1) and (1, 30) are
    // solid while (29, 1) is clear, which puts the slope where x + y reaches 31. For
    // spr_lv3b_4way, (48, 2) and (2, 48) are solid but (2, 2) is clear, so the arms reach out and
    // the corner between them stays open.
    const Probe table[] = {
        {"spr_solid_45", 1, 30, true},          {"spr_solid_45", 1, 1, false},
        {"spr_solid_45", 30, 1, true},          {"spr_solid_45", 29, 1, false},
        {"spr_solid_33", 2, 31, true},          {"spr_solid_33", 31, 12, true},
        {"spr_solid_33", 31, 10, false},        {"spr_solid_33", 0, 29, false},
        {"spr_solid_fullCurve", 30, 1, false},  {"spr_solid_fullCurve", 16, 16, false},
        {"spr_solid_fullCurve", 1, 30, true},   {"spr_solid_fullCurve", 1, 20, true},
        {"spr_solid_halfCurve", 1, 30, true},   {"spr_solid_halfCurve", 30, 2, false},
        {"spr_solid_halfCurve", 20, 20, true},  {"spr_solid_angularCurve", 1, 30, true},
        {"spr_solid_angularCurve", 30, 1, false}, {"spr_solid_angularCurve", 20, 20, true},
        {"spr_solid_fullCircle", 0, 0, false},  {"spr_solid_fullCircle", 31, 0, false},
        {"spr_solid_fullCircle", 0, 31, false}, {"spr_solid_fullCircle", 31, 31, false},
        {"spr_solid_fullCircle", 16, 16, true}, {"spr_solid_fullCircle", 0, 16, true},
        {"spr_solid_halfCircle", 0, 0, false},  {"spr_solid_halfCircle", 16, 1, true},
        {"spr_solid_halfCircle", 1, 15, true},  {"spr_solid_fullhump", 16, 1, true},
        {"spr_solid_fullhump", 1, 4, false},    {"spr_solid_fullhump", 31, 4, false},
        {"spr_solid_halfHump", 15, 1, true},    {"spr_solid_halfHump", 1, 4, false},
        {"spr_barofdeath", 0, 0, false},        {"spr_barofdeath", 64, 4, true},
        {"spr_barofdeath", 127, 7, false},      {"spr_barofdeath", 100, 0, true},
        {"spr_lv3b_4way", 2, 2, false},         {"spr_lv3b_4way", 48, 2, true},
        {"spr_lv3b_4way", 2, 48, true},         {"spr_lv7_crusher", 30, 12, true},
        {"spr_lv7_crusher", 31, 16, false},      {"spr_lv7_crusher", 5, 8, true},
        {"spr_bullet", 0, 0, false},            {"spr_bullet", 32, 32, true},
        {"spr_turretBarrel", 4, 1, true},       {"spr_turretBarrel", 0, 8, false},
        {"spr_turretDecor", 0, 0, false},       {"spr_turretDecor", 8, 8, true},
    };
    for (const auto& p : table)
        EXPECT_EQ(image(p.name).frame(0).solidAt(p.x, p.y), p.solid) << p.name << " at " << p.x << "," << p.y;
}

TEST_F(ImagesTest, BlocksAndCoversAreFullyOpaque) {
    // Only the first frame is read. The ASSERT inside the loop ends the test at the first pixel
    // that is not opaque, so one bad picture does not report thousands of failures and the names
    // after it go unchecked.
    for (const char* name : {"spr_solid", "spr_wall", "spr_movingBlock", "spr_lv4MovingSolid", "spr_lv10_slidingSolid",
                             "spr_lv0_solid", "spr_lv1_solid", "spr_lv1_solid_textured", "spr_lv3_solid",
                             "spr_lv3a_solid", "spr_lv3b_solid", "spr_lv4_solid", "spr_lv5_solid", "spr_lv6_solid",
                             "spr_lv7_solid", "spr_lv8_solid", "spr_lv9_solid", "spr_lv10_solid",
                             "spr_secretLevel1_solid", "spr_secretLevel3_solid", "spr_secretLevel4_solid",
                             "spr_sl3_solid", "spr_sl5_solid", "spr_win", "spr_loadingScreen", "bg_loadScreen",
                             "spr_ui_controls_switch", "bg_clouds1", "bg_diagBGSolid", "bg_farStars", "bg_fur",
                             "bg_granite", "bg_noise", "bg_temp", "tile_sky"}) {
        const ImageFrame& f = image(name).frame(0);
        for (Pixel p : f.pixels) ASSERT_EQ(pixelA(p), 255u) << name;
    }
    // The cover must be dark as well as opaque. One sample at (8, 8) of the 16 by 16 picture
    // stands for the whole.
    const ImageFrame& cover = image("spr_win").frame(0);
    EXPECT_LT(paint::luminance(cover.at(8, 8)), 16u);
}

// Tinted images carry no colour of their own, so the level's colour shows true.
TEST_F(ImagesTest, TintedImagesArePaintedInGreys) {
    // Starts from the tiling layers, so a layer added to that list is held to greys here as well
    // as to the seam test.
    std::vector<std::string> names = kTilingLayers;
    for (const char* n : {"spr_solid", "spr_wall", "spr_solid_33", "spr_solid_45", "spr_solid_angularCurve",
                          "spr_solid_fullCircle", "spr_solid_halfCircle", "spr_solid_fullCurve", "spr_solid_halfCurve",
                          "spr_solid_fullhump", "spr_solid_halfHump", "spr_lv0_solid", "spr_lv3a_solid", "spr_lv6_solid",
                          "spr_lv9_solid", "spr_sl5_solid", "spr_barofdeath", "spr_lv3b_4way", "spr_lv8_rotator",
                          "spr_lv7_crusher", "spr_lv7_crusherGlow", "spr_movingBlock", "spr_ss2_solidBall",
                          "spr_turretBarrel", "spr_turretDecor", "spr_bullet", "spr_bullet1", "spr_bullet_hr"})
        names.push_back(n);
    for (const auto& name : names)
        for (const auto& f : image(name).frames)
            for (Pixel p : f.pixels) {
                // The colour stored under a fully clear pixel does not show, so it need not be
                // grey.
                if (pixelA(p) == 0) continue;
                ASSERT_TRUE(pixelR(p) == pixelG(p) && pixelG(p) == pixelB(p)) << name;
            }
}

// Rotation by a quarter turn about the centre maps the mask (nearly) onto itself.
int quarterTurnMismatch(const ImageFrame& f) {
    // Compares the pixel at (x, y) with the one at (width - 1 - y, x): in a 12 by 12 frame, (2, 0)
    // is checked against (11, 2). The frame must be square, or the turned point could fall outside
    // it. A result of 0 means the mask is unchanged by a quarter turn, and so by a half or
    // three-quarter turn too.
    int n = 0;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) n += f.solidAt(x, y) != f.solidAt(f.width - 1 - y, x) ? 1 : 0;
    return n;
}

TEST_F(ImagesTest, SpinningPickupsAndBulletsKeepARoundMask) {
    for (const char* name : {"spr_bullet", "spr_bullet1", "spr_bullet_hr", "spr_ss2_solidBall", "spr_collectible",
                             "spr_secretCollectible"})
        for (const auto& f : image(name).frames) {
            EXPECT_EQ(quarterTurnMismatch(f), 0) << name;
            // A full square also survives quarter turns; the clear corner rules it out.
            EXPECT_FALSE(f.solidAt(0, 0)) << name;
        }
    // All four balls share one outline, so the pattern never changes what kills.
    const Image& ball = image("spr_ss2_solidBall");
    // Only whether a pixel shows is compared, so the frames may differ in colour. Indexing frame 0
    // with another frame's index relies on the equal sizes checked earlier.
    for (const auto& f : ball.frames)
        for (std::size_t i = 0; i < f.pixels.size(); ++i)
            ASSERT_EQ(pixelA(f.pixels[i]) > 0, pixelA(ball.frames[0].pixels[i]) > 0);
}

TEST_F(ImagesTest, GlowsAndVariantsShareTheirSilhouette) {
    const ImageFrame& crusher = image("spr_lv7_crusher").frame(0);
    const ImageFrame& glow = image("spr_lv7_crusherGlow").frame(0);
    // Both pictures are 32 by 32 in the layout table, so the same index means the same place in
    // each. Colours may differ, but a pixel that shows in only one of them fails.
    for (std::size_t i = 0; i < crusher.pixels.size(); ++i)
        ASSERT_EQ(pixelA(crusher.pixels[i]) > 0, pixelA(glow.pixels[i]) > 0) << i;
    for (const char* name : {"spr_blast_vesper", "spr_blast_coins", "spr_levelSelectPreviews", "spr_collectible"}) {
        const Image& img = image(name);
        // Starts at 1 and looks back one frame, so a frame that repeats its predecessor fails;
        // frames 0 and 2 are not compared with each other.
        for (std::size_t i = 1; i < img.frames.size(); ++i)
            EXPECT_NE(img.frames[i].pixels, img.frames[i - 1].pixels) << name << " frame " << i;
    }
}

TEST_F(ImagesTest, FaintImagesStayFaintButKeepABody) {
    const ImageFrame& cloaked = image("spr_ship_invisible").frame(0);
    const ImageFrame& plain = image("spr_ship_default").frame(0);
    // Below 128 no pixel is more than about half opaque, and the next check asks that more than
    // half as many pixels be painted as on the default ship. Together they rule out a ship that is
    // too plain to see and one that has vanished.
    for (Pixel p : cloaked.pixels) EXPECT_LT(pixelA(p), 128u);
    EXPECT_GT(paintedPixels(cloaked), paintedPixels(plain) / 2);

    const ImageFrame& blank = image("spr_pointer_blank").frame(0);
    // Exactly one pixel, not none: the pointer test above needs at least one row with something
    // solid in it.
    EXPECT_EQ(paintedPixels(blank), 1);

    for (const char* name : {"bg_stars1", "bg_scatterHighlight", "bg_farStars_transparent"}) {
        const ImageFrame& f = image(name).frame(0);
        // Less than a fifth painted: for a layer of 128 by 128 that is fewer than 3276 of its
        // 16384 pixels.
        EXPECT_LT(paintedPixels(f), int(f.pixels.size()) / 5) << name << " should be sparse";
    }
    for (const char* name : {"bg_clouds2", "bg_midCloudsTrans", "bg_midClouds_moreTrans", "bg_transNoise",
                             "bg_graniteClouds", "bg_diagBGTrans", "spr_ui_singleLineText", "spr_playerGlow"}) {
        const ImageFrame& f = image(name).frame(0);
        int translucent = 0;
        // Fully clear pixels count here too, so this only shows that no pixel is opaque, not that
        // something is painted.
        for (Pixel p : f.pixels) translucent += pixelA(p) < 255 ? 1 : 0;
        EXPECT_EQ(translucent, int(f.pixels.size())) << name << " should be see-through everywhere";
    }
}

// Difference of two pixels as they would show: colour weighted by alpha, plus alpha.
double pixelDiff(Pixel a, Pixel b) {
    // Weighting by alpha makes two clear pixels equal whatever colour they store. Opaque greys 200
    // and 210 differ by 30, ten for each channel; opaque white against clear gives the largest
    // result, 255 for alpha and 255 for each channel, or 1020.
    auto premul = [](unsigned c, Pixel p) { return c * pixelA(p) / 255.0; };
    return std::fabs(double(pixelA(a)) - double(pixelA(b))) +
           std::fabs(premul(pixelR(a), a) - premul(pixelR(b), b)) +
           std::fabs(premul(pixelG(a), a) - premul(pixelG(b), b)) +
           std::fabs(premul(pixelB(a), a) - premul(pixelB(b), b));
}

// Mean difference between column x and column x + 1 (wrapping), and the same for rows.
double columnDiff(const ImageFrame& f, int x) {
    // The remainder turns the last column's neighbour into column 0: with a width of 128, x = 127
    // is compared with (127 + 1) % 128 = 0. That pair is the seam. Dividing by the height makes
    // pictures of different sizes comparable.
    double d = 0;
    for (int y = 0; y < f.height; ++y) d += pixelDiff(f.at(x, y), f.at((x + 1) % f.width, y));
    return d / f.height;
}
// Works as columnDiff does but downwards, so the last row is compared with row 0.
double rowDiff(const ImageFrame& f, int y) {
    double d = 0;
    for (int x = 0; x < f.width; ++x) d += pixelDiff(f.at(x, y), f.at(x, (y + 1) % f.height));
    return d / f.width;
}

// The seam between the last and the first column (row) must look about as smooth as the
// roughest pair of neighbouring columns (rows) inside the picture: in a repeating picture
// the seam is just one more neighbouring pair.
constexpr double kSeamFactor = 1.5;
// The fixed allowance matters for nearly flat pictures. If no neighbouring columns differ, the
// factor alone would allow a seam of exactly 0; with the slack it may reach 2. At a roughest pair
// of 12 the limit is 1.5 * 12 + 2 = 20.
constexpr double kSeamSlack = 2.0;

TEST_F(ImagesTest, BackgroundLayersTileSeamlessly) {
    for (const auto& name : kTilingLayers) {
        const ImageFrame& f = image(name).frame(0);
        EXPECT_TRUE(f.width == 128 || f.width == 256) << name;
        EXPECT_EQ(f.width, f.height) << name;
        double roughestColumn = 0, roughestRow = 0;
        // Stops one column early to leave the wrapping pair out; otherwise a bad seam would raise
        // the very limit it is measured against. The row loop below does the same.
        for (int x = 0; x + 1 < f.width; ++x) roughestColumn = std::max(roughestColumn, columnDiff(f, x));
        for (int y = 0; y + 1 < f.height; ++y) roughestRow = std::max(roughestRow, rowDiff(f, y));
        EXPECT_LE(columnDiff(f, f.width - 1), kSeamFactor * roughestColumn + kSeamSlack) << name;
        EXPECT_LE(rowDiff(f, f.height - 1), kSeamFactor * roughestRow + kSeamSlack) << name;
    }
}

// A picture that does not repeat fails the seam measure above.
TEST(ImagesPaint, SeamMeasureCatchesAPlainGradient) {
    ImageFrame f(64, 64);
    // The greys run 0, 4, 8 up to 252 across 64 columns. Neighbours differ by 4 in three channels,
    // 12 in all, so the limit is 20, while the step from 252 back to 0 measures 756.
    paint::shade(f, [](int x, int, Pixel) { return paint::grey(unsigned(x * 4)); });
    double roughest = 0;
    for (int x = 0; x + 1 < f.width; ++x) roughest = std::max(roughest, columnDiff(f, x));
    EXPECT_GT(columnDiff(f, f.width - 1), kSeamFactor * roughest + kSeamSlack);
}

// Folds names, origins, sizes and pixels into one number. Each value is mixed in by XOR and then a
// multiplication that wraps at 64 bits, so the order of values counts, including the order in
// which forEach visits the pictures.
std::uint64_t hashStore(const ImageStore& store) {
    std::uint64_t h = 1469598103934665603ull;
    auto add = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    store.forEach([&](const Image& img) {
        for (char c : img.name) add(std::uint64_t(c));
        // Doubling keeps half-pixel origins apart from whole ones: 3.5 becomes 7 and 3 becomes 6,
        // where a direct cast would turn both into 3.
        add(std::uint64_t(img.originX * 2));
        add(std::uint64_t(img.originY * 2));
        for (const auto& f : img.frames) {
            // Width and height go in before the pixels, so the same run of pixels cut into rows of
            // another length gives other input.
            add(std::uint64_t(f.width));
            add(std::uint64_t(f.height));
            for (Pixel p : f.pixels) add(p);
        }
    });
    return h;
}

TEST_F(ImagesTest, GenerationIsDeterministic) {
    // A second store painted from scratch in the same process must match the fixture's. Anything
    // drawn from a clock, an address or generator state kept between calls could make the two
    // differ.
    ImageStore again;
    generateImages(again);
    EXPECT_EQ(again.size(), store_->size());
    EXPECT_EQ(hashStore(again), hashStore(*store_));
}

TEST(ImagesPaint, NoiseRepeatsWithItsPeriod) {
    for (double x : {0.25, 3.5, 7.75})
        for (double y : {0.1, 5.9}) {
            // The third argument is the period, so moving by 8 must land on the same value. The
            // next line moves the other way, taking y = 0.1 to -7.9, which checks that negative
            // coordinates wrap too.
            EXPECT_DOUBLE_EQ(paint::valueNoise(x, y, 8, 3), paint::valueNoise(x + 8, y, 8, 3));
            EXPECT_DOUBLE_EQ(paint::valueNoise(x, y, 8, 3), paint::valueNoise(x, y - 8, 8, 3));
            // Moves both axes at once by the period of 4. The small tolerance is needed because
            // adding 4 to a number such as 0.1 already rounds, and several octaves are summed.
            EXPECT_NEAR(paint::fractalNoise(x, y, 4, 3, 9), paint::fractalNoise(x + 4, y + 4, 4, 3, 9), 1e-12);
            double v = paint::fractalNoise(x, y, 4, 3, 9);
            EXPECT_GE(v, 0.0);
            EXPECT_LE(v, 1.0);
        }
}

// The per-picture noise table gives the same values as sampling fractalNoise directly.
TEST(ImagesPaint, NoiseFieldMatchesPointSampling) {
    struct Case {
        int width, height;
        double cell;
        int period, octaves;
    };
    // The first case has a cell of 8 in a 32 pixel picture, so its period of 4 spans it exactly;
    // the second is not square and 24 is no multiple of its cell of 10.
    for (const Case& c : {Case{32, 32, 8, 4, 3}, Case{40, 24, 10, 0, 2}, Case{16, 16, 16, 1, 4}}) {
        paint::NoiseField field(c.width, c.height, c.cell, c.period, c.octaves, 77);
        // Steps of 3 and 5 visit changing positions within a cell without testing every pixel. The
        // expected value is taken at the pixel's centre: with a cell of 8, x = 5 samples 5.5 / 8 =
        // 0.6875.
        for (int y = 0; y < c.height; y += 3)
            for (int x = 0; x < c.width; x += 5)
                ASSERT_NEAR(field.at(x, y),
                            paint::fractalNoise((x + 0.5) / c.cell, (y + 0.5) / c.cell, c.period, c.octaves, 77), 1e-12)
                    << x << "," << y;
    }
}

TEST(ImagesPaint, CompositingKeepsStraightAlpha) {
    const Pixel red = paint::rgb(0xFF0000), halfBlue = paint::rgb(0x0000FF, 128);
    EXPECT_EQ(paint::over(red, paint::rgb(0x00FF00)), paint::rgb(0x00FF00));
    // Over a clear pixel the result must keep the source colour and its alpha of 128 as they are.
    // Blending with the clear pixel's black would darken it.
    EXPECT_EQ(paint::over(0, halfBlue), halfBlue);
    EXPECT_EQ(paint::over(red, 0), red);
    // Blue covers 128/255 of the red, leaving 255 - 128 = 127 of red and adding 128 of blue. The
    // result is opaque because the lower pixel was, and the tolerance of 1 allows rounding in
    // either direction.
    Pixel mixed = paint::over(red, halfBlue);
    EXPECT_EQ(pixelA(mixed), 255u);
    EXPECT_NEAR(int(pixelR(mixed)), 127, 1);
    EXPECT_NEAR(int(pixelB(mixed)), 128, 1);
}

// The painting shortcuts against blending one pixel at a time, over pictures with runs of
// one colour, varied alpha and clear pixels.
TEST(ImagesPaint, OverEachAndBlitGiveThePixelByPixelBlend) {
    // Builds a repeatable test picture from a hash, so a failure comes back the same on the next
    // run.
    auto picture = [](int w, int h, std::uint32_t seed) {
        ImageFrame f(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint32_t v = paint::hash(x / 3, y, seed);  // runs of three
                // The top byte serves as alpha, but multiples of five become 0. That makes 52 of
                // the 256 possible values clear, so clear pixels turn up often enough to be
                // tested.
                const unsigned a = (v >> 24) % 5 == 0 ? 0u : (v >> 24);
                f.at(x, y) = makePixel(v, v >> 8, v >> 16, a);
            }
        return f;
    };
    const ImageFrame under = picture(23, 17, 5);
    // Must give the same answer when asked twice, since the fast and the plain way both call it.
    // Points where 37x + 11y divides by 7, such as (0, 0) and (3, 2), get no haze at all.
    auto alphaAt = [](int x, int y) { return (x * 37 + y * 11) % 7 == 0 ? 0u : paint::hash(x, y / 2, 9) % 256; };
    const Pixel haze = paint::rgb(0x5A2E8A);
    ImageFrame fast = under, plain = under;
    paint::overEach(fast, haze, alphaAt);
    paint::shade(plain, [&](int x, int y, Pixel p) { return paint::over(p, paint::withAlpha(haze, alphaAt(x, y))); });
    // The match is exact, down to the colour stored in clear pixels, so a shortcut may not round
    // differently from paint::over.
    EXPECT_EQ(fast.pixels, plain.pixels);

    const ImageFrame top = picture(9, 6, 8);
    // On the 23 by 17 picture the 9 by 6 one lies fully inside, then is cut at the left and top,
    // then at the right and bottom (18 + 9 = 27, 13 + 6 = 19). The last two offsets miss it
    // completely, to the left and below.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{-4, -3}, std::pair{18, 13}, std::pair{-20, 2}, std::pair{5, 40}}) {
        ImageFrame blitted = under, blended = under;
        paint::blit(blitted, top, x, y);
        // The slow way clips nothing itself: at offset -4 it passes negative coordinates and
        // counts on blend to leave points outside the frame alone.
        for (int sy = 0; sy < top.height; ++sy)
            for (int sx = 0; sx < top.width; ++sx) paint::blend(blended, x + sx, y + sy, top.at(sx, sy));
        EXPECT_EQ(blitted.pixels, blended.pixels) << x << "," << y;
    }
}

TEST(ImagesPaint, OutlineAndBevelFollowTheMask) {
    ImageFrame f(5, 5);
    paint::fillRect(f, 1, 1, 3, 3, paint::grey(200));
    // The block covers 1 to 3 in both directions, so only (2, 2) has no edge beside it. Lit edges
    // become 200 * 1.2 = 240 and shaded ones 200 * 0.5 = 100.
    paint::bevel(f, 1, 1.2, 0.5, false);
    EXPECT_EQ(pixelR(f.at(1, 1)), 240u);  // lit top-left
    EXPECT_EQ(pixelR(f.at(2, 3)), 100u);  // shaded bottom
    EXPECT_EQ(pixelR(f.at(2, 2)), 200u);  // inside untouched
    paint::outline(f, paint::rgb(0x000000));
    EXPECT_TRUE(f.solidAt(0, 2));
    EXPECT_FALSE(f.solidAt(0, 0));  // no diagonals unless asked
    // The outline adds three pixels along each of the four sides, 12 around the block's 9. That
    // makes 21 of the 25, with the four corners left clear.
    EXPECT_EQ(paintedPixels(f), 9 + 12);
}

}  // namespace
}  // namespace orb
