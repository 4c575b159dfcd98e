/*
 * Folds the state of play into one running 64-bit hash and turns the result into hex text.
 * stateHash feeds a single Hasher in a fixed sequence: room and view, then the globals, then the
 * entities in list order. An entity's own fields reach the same Hasher through its `visit`, with
 * FieldsHash as the visitor. Since mixing depends on order, moving a call, a table row or a
 * visited field changes the hash even when play is identical.
 */
#include "game/core/state_hash.hpp"

#include <bit>
#include <cstring>
#include <string_view>

#include "game/core/game.hpp"
#include "base/real_chars.hpp"

namespace orb {

namespace {

constexpr std::uint64_t kSeed = 0x6F72626976616E65;  // "orbivane"
constexpr std::uint64_t kMul1 = 0x9E3779B97F4A7C15, kMul2 = 0xBF58476D1CE4E5B9, kMul3 = 0x94D049BB133111EB;

// A running 64-bit hash over words: each word is mixed in and spread over all bits, so a
// change in any bit of any word changes the result; splitmix64's finaliser closes it.
class Hasher {
public:
    // A zero word still counts: the xor leaves h_ alone, but the rotation and multiplication move
    // it on.
    void word(std::uint64_t w) {
        h_ ^= w * kMul1;
        h_ = std::rotl(h_, 29) * kMul2;
    }
    // Reals by their bits, with -0 as 0 and every NaN as one NaN, so equal values hash equal.
    void real(double v) {
        if (v == 0) v = 0;
        // NaN is the only value unequal to itself.
        if (v != v) v = __builtin_nan("");
        word(realBits(v));
    }
    // The length goes in first, so neighbouring texts cannot run together: "ab", "c" differs from
    // "a", "bc". A 10-character text gives three words: 10, its first eight bytes, then the last
    // two padded with zeros.
    void text(std::string_view s) {
        word(s.size());
        std::uint64_t w = 0;
        std::size_t i = 0;
        for (; i + 8 <= s.size(); i += 8) {
            std::memcpy(&w, s.data() + i, 8);
            word(w);
        }
        // Cleared so that the tail holds no bytes of the previous full word.
        w = 0;
        if (i < s.size()) std::memcpy(&w, s.data() + i, s.size() - i);
        word(w);
    }
    std::uint64_t result() const {
        std::uint64_t z = h_;
        z = (z ^ (z >> 30)) * kMul2;
        z = (z ^ (z >> 27)) * kMul3;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t h_ = kSeed;
};

class FieldsHash : public FieldVisitor {
public:
    explicit FieldsHash(Hasher& h) : h_(h) {}
    void real(const char*, double& v) override { h_.real(v); }
    void text(const char*, std::string& v) override { h_.text(v); }
    // Left empty so that fields a kind reports as looks stay out of the hash.
    void look(const char*, double&) override {}

private:
    Hasher& h_;
};

// playGlobals hands out this same table, so a row added here is both hashed and listed to its
// callers.
constexpr PlayGlobal kPlayGlobals[] = {
    {"shipSprite", &GameGlobals::shipSprite},
    {"key_left", &GameGlobals::key_left},
    {"key_right", &GameGlobals::key_right},
    {"key_up", &GameGlobals::key_up},
    {"key_down", &GameGlobals::key_down},
    {"key_slowButton", &GameGlobals::key_slowButton},
    {"timer", &GameGlobals::timer},
    {"deaths", &GameGlobals::deaths},
    {"timeCounter", &GameGlobals::timeCounter},
    {"slowTimer", &GameGlobals::slowTimer},
    {"secretCollectibles", &GameGlobals::secretCollectibles},
    {"gateLive", &GameGlobals::gateLive},
    {"lastLevelPlayed", &GameGlobals::lastLevelPlayed},
    {"levelGo", &GameGlobals::levelGo},
    {"startX", &GameGlobals::startX},
    {"startY", &GameGlobals::startY},
    {"pause", &GameGlobals::pause},
    {"pauseTimer", &GameGlobals::pauseTimer},
    {"targetSlow", &GameGlobals::targetSlow},
    {"threshold", &GameGlobals::threshold},
};

void hashGlobals(Hasher& h, const GameGlobals& g) {
    for (const PlayGlobal& p : kPlayGlobals) h.real(g.*p.field);
    h.word(std::uint64_t(g.gameMode));
    h.word(std::uint64_t(g.soloMode));
    for (const StickFlags* flags :
         {&g.stick_left_held, &g.stick_left_pressed, &g.stick_left_released, &g.stick_right_held,
          &g.stick_right_pressed, &g.stick_right_released, &g.stick_up_held, &g.stick_up_pressed,
          &g.stick_up_released, &g.stick_down_held, &g.stick_down_pressed, &g.stick_down_released})
        for (double v : *flags) h.real(v);
}

void entity(Hasher& h, const KindInfo& kind, Entity& e) {
    h.text(kind.name);
    for (double v : {e.x, e.y, e.speed, e.direction, e.xscale, e.yscale, e.alpha}) h.real(v);
    // Widened with its sign first, so a depth of -1 becomes a word of all ones.
    h.word(std::uint64_t(std::int64_t(e.depth)));
    h.word(e.active ? 1 : 0);
    h.word(e.tint);
    h.text(e.sprite ? std::string_view(e.sprite->name) : std::string_view());
    h.real(kind.frameIsLook ? 0 : e.frame);
    // A bullet, for one, starts at a random angle that its round contact shape ignores.
    h.real(kind.maskIgnoresAngle ? 0 : e.angle);
    for (int t : e.timers) h.word(std::uint64_t(std::int64_t(t)));
    if (e.fields) {
        FieldsHash fields(h);
        e.fields->visit(fields);
    }
}

}  // namespace

std::uint64_t stateHash(Game& game) {
    Hasher h;
    const Runtime& rt = game.rt;
    h.word(std::uint64_t(rt.room()));
    h.word(std::uint64_t(std::int64_t(rt.roomFrame())));
    h.real(rt.fps());
    h.real(rt.viewX);
    h.real(rt.viewY);
    hashGlobals(h, game.g);
    for (const auto& e : rt.entities()) {
        if (e->removed || e->persistent) continue;
        const KindInfo& kind = game.kinds[e->kind];
        if (!kind.decoration) entity(h, kind, *e);
    }
    return h.result();
}

std::span<const PlayGlobal> playGlobals() { return kPlayGlobals; }

std::string hashText(std::uint64_t hash) {
    std::string s(16, '0');
    // Filled from the right, lowest four bits first; unused places keep their zeros, so 0x1F ends
    // in "001f".
    for (int i = 15; i >= 0; --i, hash >>= 4) s[std::size_t(i)] = "0123456789abcdef"[hash & 0xF];
    return s;
}

}  // namespace orb
