// Measures how well what kills and what is to be taken stands out of each level's backdrop.
//   contrast_check [ROOM ...] [--room-file FILE] [--threshold D] [--every N] [--frames N]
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
// Prints one table per room: the backdrop's lightness (5th and 95th percentile L*) and the
// worst entity of each group, then the nearest pair of each comparison. Exits 1 when an
// entity scores below the threshold (default 25; half of it for the half-transparent secret
// pickups), when two looks read as one, when the backdrop's own lightness spread reaches 0.72
// of the threshold, or when the backdrop repeats one shape at short, even steps (its
// repetition, below, reaches 0.6), 2 on a usage error. docs/LEVELS.md says why.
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

// CIE L*a*b* (D65 white) of an sRGB pixel.
struct Lab {
    double l = 0, a = 0, b = 0;
};

double labCurve(double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; }

Lab toLab(orb::Pixel p) {
    const double r = linear(orb::pixelR(p)), g = linear(orb::pixelG(p)), b = linear(orb::pixelB(p));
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
    if (e.kind == game.k.wall) return solids;
    if (kinds.isA(e.kind, game.k.wall) || kinds.isA(e.kind, game.k.turretBarrel)) return hazards;
    if (e.kind == game.k.bullet) return bullets;
    if (e.kind == game.k.collectible || e.kind == game.k.finaleCollectible) return pickups;
    if (e.kind == game.k.secretCollectible) return secrets;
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
    Lab tone;
    double area = 0, reach = 0;
    std::string what;
};

struct RoomReport {
    Worst groups[kGroups];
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
    std::vector<double> l, a, b;  // the body's colours as drawn
    std::vector<double> x, y;     // and where they are in the room
    void gather(const std::vector<orb::Pixel>& over, const std::vector<orb::Pixel>& back,
                const std::vector<orb::Pixel>& alone, unsigned body, const orb::Box& box, int vx, int vy) {
        for (std::size_t i = 0; i < over.size(); ++i) {
            if (over[i] == back[i]) continue;
            const double px = vx + double(i % orb::kScreenWidth) + 0.5, py = vy + double(i / orb::kScreenWidth) + 0.5;
            if (px < box.left - kBoxMargin || px > box.right + kBoxMargin || py < box.top - kBoxMargin ||
                py > box.bottom + kBoxMargin)
                continue;
            if (channelMax(alone[i]) < body) continue;
            const Lab c = toLab(over[i]);
            l.push_back(c.l), a.push_back(c.a), b.push_back(c.b), x.push_back(px), y.push_back(py);
        }
    }
};

Look lookOf(const LookPixels& p) {
    Look look;
    look.tone = {quantile(p.l, 0.5), quantile(p.a, 0.5), quantile(p.b, 0.5)};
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

PairReport comparePairs(const std::vector<Look>& as, const std::vector<Look>& bs, bool bySize) {
    PairReport r;
    for (const Look& a : as)
        for (const Look& b : bs) {
            ++r.pairs;
            const double d = deltaE(a.tone, b.tone);
            if (d < r.nearest) r.nearest = d, r.nearA = &a, r.nearB = &b;
            if (d < kApartColour && !shapesApart(a, b, bySize) && r.allApart) r.allApart = false, r.failA = &a, r.failB = &b;
        }
    return r;
}

bool printPairs(const char* title, const std::vector<Look>& as, const std::vector<Look>& bs, bool bySize) {
    const PairReport r = comparePairs(as, bs, bySize);
    if (r.pairs == 0) {
        std::printf("  %-20s none in view together\n", title);
        return true;
    }
    auto shape = [](const Look& l) {
        char t[96];
        std::snprintf(t, sizeof t, "L*a*b* %.0f %.0f %.0f, body %.0f px, reach %.2f", l.tone.l, l.tone.a, l.tone.b,
                      l.area, l.reach);
        return std::string(t);
    };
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
        std::vector<double> objL, objA, objB;
        std::vector<Lab> behind;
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
                const Lab o = toLab(v.over[i]);
                objL.push_back(o.l), objA.push_back(o.a), objB.push_back(o.b);
                behind.push_back(toLab((*v.back)[i]));
            }
        }
        if (touched.l.size() >= kMinPixels && touched.x.size() >= kMinPixels) {
            Look look = lookOf(touched);
            look.what = describe(game_, e, frame);
            report_.looks[group].push_back(std::move(look));
        }
        if (objL.size() < kMinPixels) return;
        const Lab tone{quantile(objL, 0.5), quantile(objA, 0.5), quantile(objB, 0.5)};
        std::vector<double> differences;
        differences.reserve(behind.size());
        for (const Lab& b : behind) differences.push_back(deltaE(tone, b));
        const double score = quantile(differences, kWorstShare);
        Worst& worst = report_.groups[group];
        ++worst.measured;
        if (score < worst.score) {
            worst.score = score;
            worst.what = describe(game_, e, frame);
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

// Bullets never pass for pickups, and secret pickups never for a piece of wall.
bool printLookPairs(const RoomReport& r) {
    const bool shotsApart = printPairs("bullets / pickups", r.looks[bullets], r.looks[pickups], false);
    const bool secretsApart = printPairs("secrets / solids", r.looks[secrets], r.looks[solids], true);
    return shotsApart && secretsApart;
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
        const Worst& w = r.groups[g];
        const double need = g == secrets ? threshold * kSecretShare : threshold;
        if (w.measured == 0) {
            std::printf("  %-8s %9d %6.1f %6s\n", kGroupNames[g], 0, need, "-");
            continue;
        }
        const bool below = w.score < need;
        ok = ok && !below;
        std::printf("  %-8s %9d %6.1f %6.1f  %s%s\n", kGroupNames[g], w.measured, need, w.score, w.what.c_str(),
                    below ? "  << below" : "");
    }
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
    std::string roomFile;
    double threshold = kDefaultThreshold;
    long long every = 60, frames = 2400;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        if (a == "--room-file" && hasValue) roomFile = argv[++i];
        else if (a == "--threshold" && hasValue && readNumber(argv[i + 1], threshold)) ++i;
        else if (a == "--every" && hasValue && readCount(argv[i + 1], every)) ++i;
        else if (a == "--frames" && hasValue && readCount(argv[i + 1], frames)) ++i;
        else if (!a.empty() && a[0] != '-') rooms.push_back(a);
        else {
            std::fprintf(stderr, "usage: contrast_check [ROOM ...] [--room-file FILE] [--threshold D] [--every N] "
                                 "[--frames N]\n");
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
        allOk = printReport(room, report, threshold) && allOk;
    }
    std::printf("%s (threshold %.1f)\n", allOk ? "every entity stands out" : "some entities blend in", threshold);
    return allOk ? 0 : 1;
}
