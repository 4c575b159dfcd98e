// Measures how well what kills and what is to be taken stands out of each level's backdrop.
//   contrast_check [ROOM ...] [--room-file FILE] [--threshold D] [--every N] [--frames N]
//                  [--vision-table FILE] [--table-rows]
// Each room is played as the executable plays it (--set gameMode=unlimited), following its
// stored replay data/replays/ROOM.input where there is one, so turrets fire at a ship that
// flies the real route. At the first frame and every N frames after (default 60, up to
// --frames, default 2400) each solid, hazard, bullet and pickup is drawn alone over the
// backdrop and over black, and the backdrop is drawn with no entity at all. The entity's
// body is what shows over black at three quarters of its brightest or more; its tone is the
// median CIE L*a*b* colour of those pixels as drawn over the backdrop, and it is compared
// with every backdrop pixel behind them as the colour difference CIE76 ΔE. The entity
// scores the 10th percentile: it differs by at least that much from nine tenths of what it
// crosses.
//
// Bullets are also told apart from pickups, and secret pickups from solids: each entity's
// look is the median L*a*b* colour of its body as drawn over the backdrop, and two looks read
// apart when they differ by ΔE 40 or, where the level's colours leave them too near, when
// their bodies' shapes do: a reach (below) that differs by 0.3, a round shot against a pointed
// star, or for a secret pickup and a wall one body eight times the other, a small thing against
// a surface. Every such pair among all the measured frames of the room must read apart.
//
// All of it is measured four times: as drawn, and as seen by the three dichromacies
// (protanopia, deuteranopia, tritanopia; the simulation is named at kVisionRows), each eye
// held to the same bounds. --vision-table FILE checks the room's rows of the colour-vision
// table in FILE against the scores; --table-rows prints those rows instead of the report.
//
// Prints one table per room: the backdrop's lightness (5th and 95th percentile L*) and the
// worst entity of each group, then the nearest pair of each comparison. Exits 1 when an
// entity scores below the threshold (default 25; half of it for the half-transparent secret
// pickups) for any eye, when two looks read as one, when the backdrop's own lightness spread
// reaches 0.72 of the threshold, when the backdrop repeats one shape at short, even steps (its
// repetition, below, reaches 0.6), or when the rows of --vision-table are missing or stale;
// 2 on a usage error. docs/LEVELS.md says why.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "game/app/session.hpp"
#include "game/core/game.hpp"
#include "game/core/layers.hpp"
#include "platform/temp_folder.hpp"
#include "level_rooms.hpp"
#include "game/hazards/hazard_kinds.hpp"
#include "game/level/level_kinds.hpp"

namespace {

constexpr double kDefaultThreshold = 25;  // colour difference (CIE76 ΔE) that reads at a glance
constexpr double kWorstShare = 0.10;       // the share of crossed backdrop an entity may blend into
// Pixels over black at least this bright (of the entity's brightest) are its body; fainter
// ones are glow and outline, which help but are not what must stand out.
constexpr double kCoreShare = 0.75;
// Secret pickups are drawn half transparent by the rules and are meant to be looked for:
// they need half the difference of everything else.
constexpr double kSecretShare = 0.5;
// The backdrop's own lightness spread (95th minus 5th percentile L*) stays under this share of
// the threshold: its light and dark parts far closer together than anything that must stand
// out of it.
constexpr double kSpreadShare = 0.72;
constexpr std::size_t kMinPixels = 4;      // fewer visible pixels than this: the entity is off view



double linear(unsigned c) {
    double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// The eyes every room is measured for: full colour vision and the three dichromacies, each
// simulated by the matrix of Machado, Oliveira & Fernandes, "A Physiologically-based Model for
// Simulation of Color Vision Deficiency" (IEEE TVCG 15(6), 2009), at severity 1.0, applied to
// linear sRGB and clamped to the display's range.
enum Vision { fullColour, protanopia, deuteranopia, tritanopia, kVisions };
struct VisionRow {
    const char* name;
    double m[3][3];
};
constexpr VisionRow kVisionRows[kVisions] = {
    {"full colour", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {"protanopia", {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}},
    {"deuteranopia",
     {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}},
    {"tritanopia", {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}},
};

// CIE L*a*b* (D65 white) of an sRGB pixel.
struct Lab {
    double l = 0, a = 0, b = 0;
};

double labCurve(double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; }

// The colour a pixel is seen as by an eye of `vision`.
Lab toLab(orb::Pixel p, int vision = fullColour) {
    double r = linear(orb::pixelR(p)), g = linear(orb::pixelG(p)), b = linear(orb::pixelB(p));
    if (vision != fullColour) {
        const auto& m = kVisionRows[vision].m;
        const double sr = m[0][0] * r + m[0][1] * g + m[0][2] * b;
        const double sg = m[1][0] * r + m[1][1] * g + m[1][2] * b;
        const double sb = m[2][0] * r + m[2][1] * g + m[2][2] * b;
        r = std::clamp(sr, 0.0, 1.0), g = std::clamp(sg, 0.0, 1.0), b = std::clamp(sb, 0.0, 1.0);
    }
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    const double fx = labCurve(x), fy = labCurve(y), fz = labCurve(z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double deltaE(const Lab& p, const Lab& q) { return std::hypot(p.l - q.l, p.a - q.a, p.b - q.b); }

unsigned channelMax(orb::Pixel p) { return std::max({orb::pixelR(p), orb::pixelG(p), orb::pixelB(p)}); }

double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::size_t i = std::min(v.size() - 1, std::size_t(q * double(v.size() - 1) + 0.5));
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(i), v.end());
    return v[i];
}

enum Group { solids, hazards, bullets, pickups, secrets, kGroups };
const char* const kGroupNames[kGroups] = {"solids", "hazards", "bullets", "pickups", "secrets"};

int groupOf(orb::Game& game, const orb::Entity& e) {
    const orb::KindTable& kinds = game.kinds;
    if (e.kind == hazardKinds(game).wall) return solids;
    if (kinds.isA(e.kind, hazardKinds(game).wall) || kinds.isA(e.kind, hazardKinds(game).turretBarrel)) return hazards;
    if (e.kind == hazardKinds(game).bullet) return bullets;
    if (e.kind == levelKinds(game).collectible || e.kind == hazardKinds(game).finaleCollectible) return pickups;
    if (e.kind == hazardKinds(game).secretCollectible) return secrets;
    return -1;
}

struct Worst {
    double score = 1e9;
    std::string what;
    int measured = 0;
};

// How an entity looks as drawn: the median colour of its body over the backdrop, how many
// pixels the body is and how far it reaches out: the distance from its centre within which 95 %
// of it lies, over the radius of a disc of the same area (0.8 to 1.0 for the round shots,
// 1.4 to 1.6 for the pickups' four-point star, more for a long bar).
struct Look {
    Lab tone[kVisions];  // as each eye sees it
    double area = 0, reach = 0;
    std::string what;
};

struct RoomReport {
    Worst groups[kVisions][kGroups];
    std::vector<Look> looks[kGroups];
    std::vector<double> backdrop;  // lightness (L*) samples of the backdrop
    double repetition = 0;         // the most regular the backdrop was in any view
    std::string repeatsWhere;
};

// A backdrop that repeats one shape at short, even steps (a grid, rings, stripes) reads as a
// pattern competing with the solids, however dark: the eye locks on to it. Its lightness
// then correlates with itself again at the pattern's step after falling away in between,
// where soft scattered shapes only fall away. The repetition of a view is the largest such
// rise of the correlation, over steps of 16 to 96 px along the rows, the columns and both
// diagonals; a backdrop repeats too evenly when a view reaches kRepetitionBound.
constexpr double kRepetitionBound = 0.6;
constexpr int kRepeatSample = 2;                  // px between the lightness samples
constexpr int kRepeatMin = 8, kRepeatMax = 48;    // steps, in samples

double repetitionOf(const std::vector<orb::Pixel>& px) {
    const int w = orb::kScreenWidth / kRepeatSample, h = orb::kScreenHeight / kRepeatSample;
    std::vector<double> l(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            l[std::size_t(y) * std::size_t(w) + std::size_t(x)] =
                toLab(px[std::size_t(y * kRepeatSample) * orb::kScreenWidth + std::size_t(x * kRepeatSample)]).l;
    double best = 0;
    for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}, std::pair{1, -1}}) {
        double lowest = 1;
        for (int s = 1; s <= kRepeatMax; ++s) {
            double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0, n = 0;
            for (int y = std::max(0, -dy * s); y < h - std::max(0, dy * s); ++y)
                for (int x = 0; x < w - dx * s; ++x) {
                    const double a = l[std::size_t(y) * std::size_t(w) + std::size_t(x)];
                    const double b = l[std::size_t(y + dy * s) * std::size_t(w) + std::size_t(x + dx * s)];
                    sa += a, sb += b, saa += a * a, sbb += b * b, sab += a * b, n += 1;
                }
            if (n < 100) break;
            const double va = saa / n - (sa / n) * (sa / n), vb = sbb / n - (sb / n) * (sb / n);
            if (va < 0.25 || vb < 0.25) break;  // a view nearly one lightness has no pattern
            const double c = (sab / n - (sa / n) * (sb / n)) / std::sqrt(va * vb);
            lowest = std::min(lowest, c);
            if (s >= kRepeatMin) best = std::max(best, c - lowest);
        }
    }
    return best;
}

// The room drawn from one view corner with only the entities `keep` says, optionally over a
// black backdrop; returns the view's pixels.
template <class Keep>
std::vector<orb::Pixel> drawView(orb::Game& game, int vx, int vy, bool blackBackdrop, Keep keep) {
    std::vector<std::pair<orb::Entity*, bool>> saved;
    for (orb::Entity* e : game.rt.allEntities()) {
        saved.push_back({e, e->active});
        e->active = e->active && keep(*e);
    }
    std::uint32_t tints[std::size(orb::kLayersBackToFront)] = {};
    for (std::size_t i = 0; i < std::size(tints); ++i)
        if (orb::BackgroundLayer* l = game.rt.layer(orb::kLayersBackToFront[i])) {
            tints[i] = l->tint;
            if (blackBackdrop) l->tint = 0;
        }
    game.rt.drawRoomFrom(vx, vy);
    for (std::size_t i = 0; i < std::size(tints); ++i)
        if (orb::BackgroundLayer* l = game.rt.layer(orb::kLayersBackToFront[i])) l->tint = tints[i];
    for (auto [e, active] : saved) e->active = active;
    return game.canvas.pixels();
}

std::string describe(orb::Game& game, const orb::Entity& e, long long frame) {
    char at[96];
    std::snprintf(at, sizeof at, " at (%d, %d), frame %lld", int(e.x), int(e.y), frame);
    return game.kinds[e.kind].name + (e.sprite ? " " + e.sprite->name : std::string()) + at;
}

// What an entity shows of itself, gathered over the views it spans: its body (what shows over
// black at three quarters of its brightest or more, within its box grown by the outline's pixel), with the
// body's colours as drawn over the backdrop and where in the room they lie. Glows and
// outlines are left out: what catches the eye is the body.
constexpr double kBoxMargin = 1;       // px

struct LookPixels {
    std::vector<double> l[kVisions], a[kVisions], b[kVisions];  // the body's colours as drawn, as each eye sees them
    std::vector<double> x, y;                                   // and where they are in the room
    void gather(const std::vector<orb::Pixel>& over, const std::vector<orb::Pixel>& back,
                const std::vector<orb::Pixel>& alone, unsigned body, const orb::Box& box, int vx, int vy) {
        for (std::size_t i = 0; i < over.size(); ++i) {
            if (over[i] == back[i]) continue;
            const double px = vx + double(i % orb::kScreenWidth) + 0.5, py = vy + double(i / orb::kScreenWidth) + 0.5;
            if (px < box.left - kBoxMargin || px > box.right + kBoxMargin || py < box.top - kBoxMargin ||
                py > box.bottom + kBoxMargin)
                continue;
            if (channelMax(alone[i]) < body) continue;
            for (int v = 0; v < kVisions; ++v) {
                const Lab c = toLab(over[i], v);
                l[v].push_back(c.l), a[v].push_back(c.a), b[v].push_back(c.b);
            }
            x.push_back(px), y.push_back(py);
        }
    }
};

Look lookOf(const LookPixels& p) {
    Look look;
    for (int v = 0; v < kVisions; ++v) look.tone[v] = {quantile(p.l[v], 0.5), quantile(p.a[v], 0.5), quantile(p.b[v], 0.5)};
    look.area = double(p.x.size());
    if (p.x.empty()) return look;
    double cx = 0, cy = 0;
    for (std::size_t i = 0; i < p.x.size(); ++i) cx += p.x[i], cy += p.y[i];
    cx /= look.area, cy /= look.area;
    std::vector<double> reach;
    for (std::size_t i = 0; i < p.x.size(); ++i) reach.push_back(std::hypot(p.x[i] - cx, p.y[i] - cy));
    look.reach = quantile(reach, 0.95) / std::sqrt(look.area / 3.14159265358979);
    return look;
}

constexpr double kApartColour = 40;     // ΔE between two looks that never read as one thing
constexpr double kApartReach = 0.3;     // or bodies this much apart in reach (a disc and a star)
constexpr double kApartAreaRatio = 8;   // or one body this many times the other: a thing and a surface

// Size counts only between a thing and a surface (a secret pickup and a wall): bullets and
// pickups are both small things, and a small round pickup would pass for a large bullet.
bool shapesApart(const Look& p, const Look& q, bool bySize) {
    const double ratio = std::max(p.area, q.area) / std::max(1.0, std::min(p.area, q.area));
    return std::fabs(p.reach - q.reach) >= kApartReach || (bySize && ratio >= kApartAreaRatio);
}

// The nearest pair of looks between two groups and whether every pair reads apart.
struct PairReport {
    int pairs = 0;
    bool allApart = true;
    double nearest = 1e9;
    const Look *nearA = nullptr, *nearB = nullptr, *failA = nullptr, *failB = nullptr;
};

PairReport comparePairs(const std::vector<Look>& as, const std::vector<Look>& bs, bool bySize, int vision) {
    PairReport r;
    for (const Look& a : as)
        for (const Look& b : bs) {
            ++r.pairs;
            const double d = deltaE(a.tone[vision], b.tone[vision]);
            if (d < r.nearest) r.nearest = d, r.nearA = &a, r.nearB = &b;
            if (d < kApartColour && !shapesApart(a, b, bySize) && r.allApart) r.allApart = false, r.failA = &a, r.failB = &b;
        }
    return r;
}

// Prints the nearest pair for full colour vision; for the other eyes only a pair that reads as one.
bool printPairs(const char* title, const std::vector<Look>& as, const std::vector<Look>& bs, bool bySize, int vision) {
    const PairReport r = comparePairs(as, bs, bySize, vision);
    if (r.pairs == 0) {
        if (vision == fullColour) std::printf("  %-20s none in view together\n", title);
        return true;
    }
    auto shape = [vision](const Look& l) {
        char t[96];
        const Lab& c = l.tone[vision];
        std::snprintf(t, sizeof t, "L*a*b* %.0f %.0f %.0f, body %.0f px, reach %.2f", c.l, c.a, c.b, l.area, l.reach);
        return std::string(t);
    };
    if (vision != fullColour) {
        if (!r.allApart)
            std::printf("  %-20s << read as one with %s: %s [%s] / %s [%s]\n", title, kVisionRows[vision].name,
                        r.failA->what.c_str(), shape(*r.failA).c_str(), r.failB->what.c_str(), shape(*r.failB).c_str());
        return r.allApart;
    }
    std::printf("  %-20s %d pairs, nearest ΔE %.1f (need %.0f or shapes apart): %s [%s] / %s [%s]%s\n", title,
                r.pairs, r.nearest, kApartColour, r.nearA->what.c_str(), shape(*r.nearA).c_str(),
                r.nearB->what.c_str(), shape(*r.nearB).c_str(),
                r.nearest < kApartColour && r.allApart ? "  (apart by shape)" : "");
    if (!r.allApart)
        std::printf("  %-20s << read as one: %s [%s] / %s [%s]\n", title, r.failA->what.c_str(), shape(*r.failA).c_str(),
                    r.failB->what.c_str(), shape(*r.failB).c_str());
    return r.allApart;
}

class Meter {
public:
    Meter(orb::Game& game, RoomReport& report) : game_(game), report_(report) {}

    // Measures every entity of the groups asked for at the present frame.
    void measure(long long frame, bool withWalls) {
        game_.canvas.setRasterize(true);
        const double viewX = game_.rt.viewX, viewY = game_.rt.viewY;
        backdrops_.clear();
        std::vector<orb::Entity*> entities;
        for (orb::Entity* e : game_.rt.allEntities())
            if (e->active && !e->removed) entities.push_back(e);
        for (orb::Entity* e : entities) {
            int g = groupOf(game_, *e);
            if (g < 0 || (g == solids && !withWalls)) continue;
            // In the dark room the solids and balls are meant to hide; its pickups still count.
            if ((g == solids || g == hazards) && orb::tools::solidsHide(game_.rt.currentRoomName())) continue;
            measureOne(*e, g, frame);
        }
        game_.rt.viewX = viewX;
        game_.rt.viewY = viewY;
        game_.canvas.setRasterize(false);
    }

private:
    const std::vector<orb::Pixel>& backdrop(int vx, int vy) {
        auto key = std::make_pair(vx, vy);
        auto it = backdrops_.find(key);
        if (it != backdrops_.end()) return it->second;
        auto& px = backdrops_[key] = drawView(game_, vx, vy, false, [](const orb::Entity&) { return false; });
        for (std::size_t i = 0; i < px.size(); i += 7) report_.backdrop.push_back(toLab(px[i]).l);
        if (const double r = repetitionOf(px); r > report_.repetition) {
            report_.repetition = r;
            report_.repeatsWhere = "the view at (" + std::to_string(vx) + ", " + std::to_string(vy) + ")";
        }
        return px;
    }

    void measureOne(orb::Entity& e, int group, long long frame) {
        const orb::Box box = game_.rt.boundingBox(e);
        const int w = game_.rt.roomWidth(), h = game_.rt.roomHeight();
        const int sw = orb::kScreenWidth, sh = orb::kScreenHeight;
        std::vector<double> objL[kVisions], objA[kVisions], objB[kVisions];
        std::vector<Lab> behind[kVisions];
        LookPixels touched;
        auto only = [&e](const orb::Entity& o) { return &o == &e; };
        int x0 = std::max(0, int(std::floor(box.left))), x1 = std::min(w, int(std::ceil(box.right)));
        int y0 = std::max(0, int(std::floor(box.top))), y1 = std::min(h, int(std::ceil(box.bottom)));
        // The views the entity spans, drawn first: its brightest pixel is the brightest of all
        // of them, so a view that shows only its dim edge does not take that edge for its body.
        struct View {
            int vx, vy;
            const std::vector<orb::Pixel>* back;
            std::vector<orb::Pixel> over, alone;
        };
        std::vector<View> views;
        unsigned brightest = 0;
        for (int vy = (y0 / sh) * sh; vy < y1; vy += sh)
            for (int vx = (x0 / sw) * sw; vx < x1; vx += sw) {
                View v{vx, vy, &backdrop(vx, vy), {}, {}};
                // Pickups turn as they are drawn: both pictures show the entity at one angle.
                const double angle = e.angle;
                v.over = drawView(game_, vx, vy, false, only);
                e.angle = angle;
                v.alone = drawView(game_, vx, vy, true, only);
                e.angle = angle;
                for (orb::Pixel p : v.alone) brightest = std::max(brightest, channelMax(p));
                views.push_back(std::move(v));
            }
        if (brightest == 0) return;
        const unsigned core = std::max(1u, unsigned(brightest * kCoreShare));
        for (const View& v : views) {
            touched.gather(v.over, *v.back, v.alone, core, box, v.vx, v.vy);
            for (std::size_t i = 0; i < v.alone.size(); ++i) {
                if (channelMax(v.alone[i]) < core) continue;
                for (int s = 0; s < kVisions; ++s) {
                    const Lab o = toLab(v.over[i], s);
                    objL[s].push_back(o.l), objA[s].push_back(o.a), objB[s].push_back(o.b);
                    behind[s].push_back(toLab((*v.back)[i], s));
                }
            }
        }
        if (touched.l[fullColour].size() >= kMinPixels && touched.x.size() >= kMinPixels) {
            Look look = lookOf(touched);
            look.what = describe(game_, e, frame);
            report_.looks[group].push_back(std::move(look));
        }
        if (objL[fullColour].size() < kMinPixels) return;
        for (int s = 0; s < kVisions; ++s) {
            const Lab tone{quantile(objL[s], 0.5), quantile(objA[s], 0.5), quantile(objB[s], 0.5)};
            std::vector<double> differences;
            differences.reserve(behind[s].size());
            for (const Lab& b : behind[s]) differences.push_back(deltaE(tone, b));
            const double score = quantile(differences, kWorstShare);
            Worst& worst = report_.groups[s][group];
            ++worst.measured;
            if (score < worst.score) {
                worst.score = score;
                worst.what = describe(game_, e, frame);
            }
        }
    }

    orb::Game& game_;
    RoomReport& report_;
    std::map<std::pair<int, int>, std::vector<orb::Pixel>> backdrops_;
};

bool fileExists(const std::string& path) { return std::ifstream(path).good(); }

// Plays the room and measures it; false when the room cannot be started.
bool measureRoom(const std::string& room, const std::string& roomFile, long long frames, long long every,
                 RoomReport& report) {
    std::vector<std::string> args = {"--headless", "--frames",  "0",    "--room",
                                      room,         "--store",   "none", "--set",
                                      "gameMode=unlimited"};
    const std::string replay = std::string(ORBIVANE_DATA_DIR) + "/replays/" + room + ".input";
    if (roomFile.empty() && fileExists(replay)) args.insert(args.end(), {"--input", replay});
    if (!roomFile.empty()) args.insert(args.end(), {"--room-file", roomFile});
    // Saved data in a private folder of this run, gone when the room is measured: runs of
    // other users, or the suite's runs side by side, never share or leave files.
    const orb::TemporaryFolder saveDir;
    if (saveDir.path().empty()) {
        std::fprintf(stderr, "contrast_check: %s: cannot make a scratch folder\n", room.c_str());
        return false;
    }
    args.insert(args.end(), {"--save-dir", saveDir.path()});
    std::string error;
    auto options = orb::parseCommandLine(args, error);
    auto session = options ? orb::Session::create(*options, error) : nullptr;
    if (!session) {
        std::fprintf(stderr, "contrast_check: %s: %s\n", room.c_str(), error.c_str());
        return false;
    }
    orb::Game& game = session->game();
    game.canvas.setRasterize(false);
    session->frame();
    const int roomIndex = game.room();
    Meter meter(game, report);
    for (long long f = 1; f <= frames && game.room() == roomIndex; ++f) {
        session->frame();
        if (game.room() != roomIndex) break;
        if (f == 1 || f % every == 0) meter.measure(f, f == 1);
    }
    return true;
}

// Bullets never pass for pickups, and secret pickups never for a piece of wall, for any eye.
bool printLookPairs(const RoomReport& r) {
    bool apart = true;
    for (int v = 0; v < kVisions; ++v) {
        apart = printPairs("bullets / pickups", r.looks[bullets], r.looks[pickups], false, v) && apart;
        apart = printPairs("secrets / solids", r.looks[secrets], r.looks[solids], true, v) && apart;
    }
    return apart;
}

double needOf(int group, double threshold) { return group == secrets ? threshold * kSecretShare : threshold; }

// The worst score of a group as a whole number, or "-" where none was measured: the figures of
// the colour-vision table in docs/LEVELS.md.
std::string tableCell(const Worst& w) {
    if (w.measured == 0) return "-";
    char t[32];
    std::snprintf(t, sizeof t, "%.0f", w.score);
    return t;
}

std::string tableRow(const std::string& room, const RoomReport& r, int vision) {
    std::string row = "| " + room + " | " + kVisionRows[vision].name + " |";
    for (int g = 0; g < kGroups; ++g) row += " " + tableCell(r.groups[vision][g]) + " |";
    return row;
}

// The scores as the three dichromacies see them, one line each, marking a group below its need.
bool printVisions(const RoomReport& r, double threshold) {
    bool ok = true;
    std::printf("  %-14s", "as seen with");
    for (int g = 0; g < kGroups; ++g) std::printf(" %8s", kGroupNames[g]);
    std::printf("\n");
    for (int v = fullColour + 1; v < kVisions; ++v) {
        std::string below;
        std::printf("  %-14s", kVisionRows[v].name);
        for (int g = 0; g < kGroups; ++g) {
            const Worst& w = r.groups[v][g];
            if (w.measured) std::printf(" %8.1f", w.score);
            else std::printf(" %8s", "-");
            if (w.measured && w.score < needOf(g, threshold)) below += "  << " + std::string(kGroupNames[g]) + " below: " + w.what;
        }
        std::printf("%s\n", below.c_str());
        ok = ok && below.empty();
    }
    return ok;
}

// The room's rows in the colour-vision table of a document: each must be there and show the
// scores measured now (to the whole number, give or take one for rounding on another machine).
constexpr double kTableSlack = 1;

std::vector<std::string> splitCells(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '|') {
            const auto b = cell.find_first_not_of(' '), e = cell.find_last_not_of(' ');
            cells.push_back(b == std::string::npos ? std::string() : cell.substr(b, e - b + 1));
            cell.clear();
        } else {
            cell += line[i];
        }
    }
    return cells;
}

bool cellMatches(const std::string& cell, const Worst& w) {
    if (w.measured == 0) return cell == "-";
    double v = 0;
    char* end = nullptr;
    v = std::strtod(cell.c_str(), &end);
    return !cell.empty() && end && *end == '\0' && std::fabs(v - w.score) <= kTableSlack + 0.5;
}

bool checkTable(const std::string& path, const std::string& room, const RoomReport& r) {
    std::ifstream in(path);
    if (!in) {
        std::printf("  << cannot read the colour-vision table %s\n", path.c_str());
        return false;
    }
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("| ", 0) == 0) rows.push_back(splitCells(line));
    bool ok = true;
    for (int v = fullColour + 1; v < kVisions; ++v) {
        bool found = false, current = false;
        for (const auto& cells : rows) {
            if (cells.size() < 2 || cells[0] != room || cells[1] != kVisionRows[v].name) continue;
            found = true;
            current = cells.size() == 2 + kGroups;
            for (int g = 0; current && g < kGroups; ++g) current = cellMatches(cells[2 + std::size_t(g)], r.groups[v][g]);
        }
        if (!current)
            std::printf("  << %s: the colour-vision table %s; it should read:\n%s\n", path.c_str(),
                        found ? "is stale" : "has no row", tableRow(room, r, v).c_str());
        ok = ok && current;
    }
    return ok;
}

bool printReport(const std::string& room, RoomReport& r, double threshold) {
    const double dark = quantile(r.backdrop, 0.05), light = quantile(r.backdrop, 0.95);
    const bool even = r.repetition < kRepetitionBound;
    const bool calm = light - dark < threshold * kSpreadShare && even;
    bool ok = calm;
    std::printf("%s: backdrop lightness %.0f .. %.0f (spread under %.1f), repetition %.2f (under %.2f)%s\n",
                room.c_str(), dark, light, threshold * kSpreadShare, r.repetition, kRepetitionBound,
                calm ? "" : even ? "  << the backdrop is as busy as the solids" : ("  << the backdrop repeats a pattern, " + r.repeatsWhere).c_str());
    std::printf("  %-8s %9s %6s %6s  %s\n", "group", "measured", "need", "worst", "where");
    for (int g = 0; g < kGroups; ++g) {
        const Worst& w = r.groups[fullColour][g];
        const double need = needOf(g, threshold);
        if (w.measured == 0) {
            std::printf("  %-8s %9d %6.1f %6s\n", kGroupNames[g], 0, need, "-");
            continue;
        }
        const bool below = w.score < need;
        ok = ok && !below;
        std::printf("  %-8s %9d %6.1f %6.1f  %s%s\n", kGroupNames[g], w.measured, need, w.score, w.what.c_str(),
                    below ? "  << below" : "");
    }
    ok = printVisions(r, threshold) && ok;
    return printLookPairs(r) && ok;
}

// A whole decimal number or count from the command line; false for anything else.
bool readNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(out);
}
bool readCount(const char* text, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return end != text && *end == '\0' && out > 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> rooms;
    std::string roomFile, table;
    bool rowsOnly = false;
    double threshold = kDefaultThreshold;
    long long every = 60, frames = 2400;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        if (a == "--room-file" && hasValue) roomFile = argv[++i];
        else if (a == "--vision-table" && hasValue) table = argv[++i];
        else if (a == "--table-rows") rowsOnly = true;
        else if (a == "--threshold" && hasValue && readNumber(argv[i + 1], threshold)) ++i;
        else if (a == "--every" && hasValue && readCount(argv[i + 1], every)) ++i;
        else if (a == "--frames" && hasValue && readCount(argv[i + 1], frames)) ++i;
        else if (!a.empty() && a[0] != '-') rooms.push_back(a);
        else {
            std::fprintf(stderr, "usage: contrast_check [ROOM ...] [--room-file FILE] [--threshold D] [--every N] "
                                 "[--frames N] [--vision-table FILE] [--table-rows]\n");
            return 2;
        }
    }
    if (!(threshold > 0)) {
        std::fprintf(stderr, "contrast_check: the threshold must be a positive colour difference\n");
        return 2;
    }
    if (rooms.empty()) rooms = orb::tools::levelRooms();
    if (!roomFile.empty() && rooms.size() != 1) {
        std::fprintf(stderr, "contrast_check: --room-file needs exactly one room\n");
        return 2;
    }
    bool allOk = true;
    for (const std::string& room : rooms) {
        RoomReport report;
        if (!measureRoom(room, roomFile, frames, every, report)) return 2;
        if (rowsOnly) {
            for (int v = fullColour + 1; v < kVisions; ++v) std::printf("%s\n", tableRow(room, report, v).c_str());
            continue;
        }
        allOk = printReport(room, report, threshold) && allOk;
        if (!table.empty()) allOk = checkTable(table, room, report) && allOk;
    }
    if (rowsOnly) return 0;
    std::printf("%s (threshold %.1f)\n", allOk ? "every entity stands out" : "some entities blend in", threshold);
    return allOk ? 0 : 1;
}
