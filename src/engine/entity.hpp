#pragma once
// Entities: one record of runtime fields plus the own fields of its kind.
//
// The own fields live in one object behind `fields`. Turning into another kind changes
// `kind` only and keeps that object, so kinds that turn into each other (ship, explosion,
// fading ship) share one fields struct and every value carries over. An entity without own
// fields gets a fresh struct from fieldsOf<T>(); asking an entity that carries another
// struct stops the game, since that is a kind reading fields that are not its own.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>

#include "base/fatal.hpp"
#include "base/image.hpp"

namespace orb {

struct Game;  // the game's own context, defined by the game; the engine only passes it on
struct Entity;

using KindId = int;
constexpr KindId kNoKind = -1;
constexpr int kTimerCount = 4;

using Handler = void (*)(Game&, Entity&);
using ContactHandler = void (*)(Game&, Entity& self, Entity& other);
using TimerHandler = void (*)(Game&, Entity&, int timer);

// Names and values of a kind's own fields, for state dumps.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void real(const char* name, double& value) = 0;
    virtual void text(const char* name, std::string& value) = 0;
    // A field that only shapes the drawing and may be drawn at random (a pickup's spin): dumps
    // show it like any other, the gameplay state hash leaves it out.
    virtual void look(const char* name, double& value) { real(name, value); }
};

struct FieldsBase {
    virtual ~FieldsBase() = default;
    virtual void visit(FieldVisitor& v) = 0;
};

// What an entity's mask box was last worked out from (image, frame, scales, angle) and the
// parts of it that do not depend on the position: the box is asked for many times a frame
// (the contact grid, every contact and touching test) while these rarely change.
struct MaskBoxCache {
    const Image* sprite = nullptr;
    std::uint64_t revision = 0;
    double frame = 0, xscale = 0, yscale = 0, angle = 0;
    bool filled = false;
    bool empty = true;     // no image, no frames or a frame without solid pixels
    double lx[2]{}, ly[2]{};  // the mask's sides relative to the origin, scaled
    double c = 1, s = 0;      // cosine and sine of the angle
};

// The fields every frame's passes read (kind, presence, depth, timers, position, motion) come
// first and share one cache line; the drawing fields the next one.
struct alignas(64) Entity {
    int id = 0;  // creation order; lower ids were created earlier
    KindId kind = kNoKind;
    int depth = 0;
    std::array<int, kTimerCount> timers{-1, -1, -1, -1};  // frames left; -1 = not set
    bool active = true;
    bool removed = false;
    bool persistent = false;
    double x = 0, y = 0;
    double speed = 0, direction = 0;  // runtime motion, degrees counter-clockwise
    const Image* sprite = nullptr;
    double frame = 0;
    double xscale = 1, yscale = 1, angle = 0;
    double alpha = 1;
    std::uint32_t tint = 0xFFFFFF;  // runtime colour form 0xBBGGRR (white = untinted)
    std::unique_ptr<FieldsBase> fields;
    mutable MaskBoxCache maskBoxCache;  // kept by maskBox()

    template <class T>
    T& fieldsOf() {
        // Most asks name the struct the entity carries: that needs no search of the class tree.
        if (fields && typeid(*fields) == typeid(T)) return static_cast<T&>(*fields);
        if (auto* f = dynamic_cast<T*>(fields.get())) return *f;
        if (fields) internalError(std::string("an entity carrying other fields was asked for ") + typeid(T).name());
        fields = std::make_unique<T>();
        return static_cast<T&>(*fields);
    }
    template <class T>
    T* fieldsIf() {
        if (fields && typeid(*fields) == typeid(T)) return static_cast<T*>(fields.get());
        return dynamic_cast<T*>(fields.get());
    }
};

}  // namespace orb
