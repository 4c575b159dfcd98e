#pragma once
// The table of entity kinds: one row per kind with its handlers per frame phase.
#include <string>
#include <utility>
#include <vector>

#include "engine/entity.hpp"

namespace orb {

struct KindInfo {
    std::string name;
    std::string parent;        // a kind "counts as" its parent (and the parent's parent) in queries
    bool solid = false;        // blocks the ship's fall test
    std::string sprite;        // image given on creation, if any
    int depth = 0;             // depth given on creation
    bool persistent = false;   // survives room changes
    bool maskIgnoresAngle = false;  // contact shape does not turn with the drawing angle
    bool placeable = true;     // may stand in a room file (not a family other kinds count as)
    // Looks only, left out of the gameplay state hash (game/core/state_hash.hpp): a decoration
    // is never read by a rule (exhaust puffs); `frameIsLook` kinds draw their frame at random
    // and every frame has the same contact shape.
    bool decoration = false;
    bool frameIsLook = false;
    // The row of the game's own table this kind was made from (a turret's, an options
    // variant's), for its handlers to read back without looking its name up; none: nullptr.
    const void* tableRow = nullptr;
    Handler create = nullptr;
    Handler step = nullptr;
    Handler endStep = nullptr;
    Handler draw = nullptr;         // drawing in the room; nullptr draws the entity plainly
    Handler drawOverlay = nullptr;  // drawing on the 384x216 screen overlay
    Handler drawFinal = nullptr;    // final overlay pass
    Handler roomStart = nullptr;    // when a room starts (after the room's creation steps)
    TimerHandler timer = nullptr;
    std::vector<std::pair<std::string, ContactHandler>> contacts;  // other kind, handler
};

class KindTable {
public:
    KindId add(KindInfo info);
    KindId find(const std::string& name) const;
    // The kind the game's own code names: one that is not registered stops the game with its name.
    KindId require(const std::string& name) const;
    const KindInfo& operator[](KindId id) const { return rows_[std::size_t(id)].info; }
    std::size_t size() const { return rows_.size(); }
    // True when `kind` is `ancestor` or descends from it (a table lookup once resolved).
    bool isA(KindId kind, KindId ancestor) const {
        const std::size_t n = rows_.size();
        if (ancestry_.size() == n * n && std::size_t(kind) < n && std::size_t(ancestor) < n)
            return ancestry_[std::size_t(kind) * n + std::size_t(ancestor)] != 0;
        return isAByParents(kind, ancestor);
    }
    // Every kind some contact rule names as the other kind, once each (after resolve).
    const std::vector<KindId>& contactTargets() const { return contactTargets_; }
    // Resolves parents and contact kinds by name; call once after every kind was added.
    // Returns the first name it could not find, or an empty string.
    std::string resolve();
    const std::vector<std::pair<KindId, ContactHandler>>& contacts(KindId id) const {
        return rows_[std::size_t(id)].contacts;
    }

private:
    struct Row {
        KindInfo info;
        KindId parent = kNoKind;
        std::vector<std::pair<KindId, ContactHandler>> contacts;
    };
    bool isAByParents(KindId kind, KindId ancestor) const;
    std::vector<Row> rows_;
    std::vector<char> ancestry_;  // [kind * size + ancestor], filled by resolve
    std::vector<KindId> contactTargets_;
};

}  // namespace orb
