/*
 * Writes the state of a running game as one JSON object in a fixed key order. stateDump owns the
 * JsonWriter and passes it to the helpers and visitors, which append to it in place, so the order
 * of calls is the order of the text. A helper writes one complete value and relies on its caller
 * having written the key; the visitors write key and value pairs and rely on an object being open.
 * Objects and arrays have to be closed in the reverse order of their opening.
 */
#include "game/app/state_dump.hpp"

#include "base/colour.hpp"
#include "engine/json_writer.hpp"
#include "game/core/game.hpp"
#include "game/core/layers.hpp"
#include "game/core/state_hash.hpp"
#include "game/modes/online_boards.hpp"

namespace orb {

namespace {

// Receives the globals one by one from visitGlobals, which supplies the key names. The references
// are writable because the visitor interface has them so; the values here are only read. The comma
// operator fixes the order, key before value.
class GlobalsJson : public GlobalsVisitor {
public:
    explicit GlobalsJson(JsonWriter& w) : w_(w) {}
    void real(const char* name, double& v) override { w_.key(name), w_.value(v); }
    void text(const char* name, std::string& v) override { w_.key(name), w_.value(v); }
    void mode(const char* name, GameMode& v) override { w_.key(name), w_.value(modeName(v)); }
    void mode(const char* name, SoloMode& v) override { w_.key(name), w_.value(modeName(v)); }
    // Written as an array under one key, so a flag is known by its position.
    void flags(const char* name, StickFlags& v) override {
        w_.key(name);
        w_.beginArray();
        for (double f : v) w_.value(f);
        w_.endArray();
    }

private:
    JsonWriter& w_;
};

// The counterpart of GlobalsJson for an entity's own fields, which come as numbers or text only.
class FieldsJson : public FieldVisitor {
public:
    explicit FieldsJson(JsonWriter& w) : w_(w) {}
    void real(const char* name, double& v) override { w_.key(name), w_.value(v); }
    void text(const char* name, std::string& v) override { w_.key(name), w_.value(v); }

private:
    JsonWriter& w_;
};

void entity(JsonWriter& w, Game& game, Entity& e) {
    w.beginObject();
    w.key("id"), w.valueInt(e.id);
    w.key("kind"), w.value(game.kinds[e.kind].name);
    w.key("x"), w.value(e.x);
    w.key("y"), w.value(e.y);
    w.key("depth"), w.valueInt(e.depth);
    w.key("active"), w.value(e.active);
    w.key("speed"), w.value(e.speed);
    w.key("direction"), w.value(e.direction);
    w.key("angle"), w.value(e.angle);
    w.key("xscale"), w.value(e.xscale);
    w.key("yscale"), w.value(e.yscale);
    w.key("alpha"), w.value(e.alpha);
    w.key("tint"), w.value(rulesColour(e.tint));
    // An entity without a sprite gets an empty text. Both branches are spelled as string_view so
    // that the conditional has one type and does not copy the name.
    w.key("sprite"), w.value(e.sprite ? std::string_view(e.sprite->name) : std::string_view());
    w.key("frame"), w.value(e.frame);
    w.key("fields");
    w.beginObject();
    // The fields object is opened and closed outside this test, so an entity without fields still
    // has the key, with an empty object.
    if (e.fields) {
        FieldsJson fj(w);
        e.fields->visit(fj);
    }
    w.endObject();
    w.endObject();
}

// A null list, from a service that keeps no record of its calls, is written as an empty array, the
// same as a list with no calls in it.
void serviceCalls(JsonWriter& w, const std::vector<ServiceCall>* calls) {
    w.beginArray();
    if (calls) {
        for (const auto& c : *calls) {
            w.beginObject();
            w.key("call"), w.value(c.call);
            // Arguments become keys beside "call" in the same object, text ones first and then
            // numbers, so their order in the dump can differ from that of the call.
            for (const auto& [k, v] : c.textArgs) w.key(k), w.value(v);
            for (const auto& [k, v] : c.numberArgs) w.key(k), w.value(v);
            w.endObject();
        }
    }
    w.endArray();
}

void layers(JsonWriter& w, Game& game) {
    w.beginObject();
    // Goes through fixed names rather than the layers the room has. A layer the room lacks still
    // gets its entry, with an empty image and zeros, so dumps of different rooms have the same
    // shape.
    for (const char* name : {kLayerHighlight, kLayerMid, kLayerBackground}) {
        const BackgroundLayer* l = game.rt.layer(name);
        w.key(name);
        w.beginObject();
        w.key("image"), w.value(l && l->image ? std::string_view(l->image->name) : std::string_view());
        w.key("tint"), w.value(l ? rulesColour(l->tint) : 0.0);
        w.key("x"), w.value(l ? l->x : 0.0);
        w.key("y"), w.value(l ? l->y : 0.0);
        w.endObject();
    }
    w.endObject();
}

}  // namespace

// Takes the game as non-const because the visitors are handed writable references to its globals
// and fields.
std::string stateDump(Game& game) {
    JsonWriter w;
    w.beginObject();
    w.key("frame"), w.valueInt((long long)game.rt.frame());
    w.key("room"), w.value(game.rt.currentRoomName());
    w.key("room_index"), w.valueInt(game.rt.room());
    w.key("room_frame"), w.valueInt(game.rt.roomFrame());
    // The same text that a headless run prints for its hash option when the state is the same, so
    // a printed hash can be matched to a dump.
    w.key("hash"), w.value(hashText(stateHash(game)));
    w.key("fps"), w.value(game.rt.fps());
    w.key("view");
    w.beginObject();
    w.key("x"), w.value(game.rt.viewX);
    w.key("y"), w.value(game.rt.viewY);
    w.endObject();
    w.key("room_size");
    w.beginObject();
    w.key("width"), w.valueInt(game.rt.roomWidth());
    w.key("height"), w.valueInt(game.rt.roomHeight());
    w.endObject();
    w.key("layers");
    layers(w, game);
    w.key("window");
    w.beginObject();
    w.key("scale"), w.valueInt(game.window().scale());
    w.key("fullscreen"), w.value(game.window().fullscreen());
    w.key("centred"), w.valueInt(game.window().timesCentred());
    w.key("quit"), w.value(game.window().quitRequested());
    w.endObject();
    w.key("globals");
    w.beginObject();
    GlobalsJson gj(w);
    // The globals are not listed here: one that visitGlobals passes on shows up in the dump, and
    // one it leaves out does not.
    visitGlobals(game.g, gj);
    w.endObject();
    w.key("entities");
    w.beginArray();
    // Entities appear in the order of allEntities, so a change of that order changes the dump even
    // when each entity is the same.
    for (Entity* e : game.rt.allEntities()) entity(w, game, *e);
    w.endArray();
    w.key("audio");
    w.beginObject();
    w.key("playing");
    w.beginArray();
    for (const PlayingSound& p : game.audio().playing()) {
        w.beginObject();
        w.key("sound"), w.valueInt(p.sound);
        w.key("gain"), w.value(p.gain);
        w.key("loop"), w.value(p.loop);
        w.endObject();
    }
    w.endArray();
    w.endObject();
    w.key("store");
    serviceCalls(w, game.store().calls());
    w.key("console");
    serviceCalls(w, game.console().calls());
    // With an online board: what the screens say of it (never play; a run without one dumps
    // as it always did).
    if (boardsOn(game)) {
        const BoardsState& o = game.online;
        w.key("board");
        w.beginObject();
        w.key("result"), w.value(o.resultLine);
        // With no race the key stays and its text is empty, unlike the whole board object, which
        // is left out when boards are off.
        w.key("race"), w.value(o.race ? std::string_view(o.race->room) : std::string_view());
        w.key("raceLine"), w.value(o.raceLine);
        w.key("bests");
        w.beginObject();
        // The board's own key in bests becomes the JSON key, and with no bests yet the object is
        // empty.
        for (const auto& [board, best] : o.bests) {
            w.key(board);
            w.beginObject();
            w.key("name"), w.value(best.name);
            w.key("time"), w.value(best.timeText);
            w.key("id"), w.valueInt(best.id);
            w.endObject();
        }
        w.endObject();
        w.endObject();
    }
    w.endObject();
    return w.str();
}

}  // namespace orb
