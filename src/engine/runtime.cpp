#include "engine/runtime.hpp"

#include <algorithm>
#include <cmath>

#include "base/fatal.hpp"
#include "base/math.hpp"

namespace orb {

namespace {
const std::string kNoRoomName;
}

Runtime::Runtime(KindTable& kinds, ImageStore& images, Canvas& canvas)
    : kinds_(kinds), images_(images), canvas_(canvas) {
    canvas_.setImageStore(&images_);
    resetLayers();
}

// ---------------------------------------------------------------- rooms

int Runtime::addRoom(RoomInfo info) {
    rooms_.push_back(std::move(info));
    layouts_.emplace_back();
    return int(rooms_.size()) - 1;
}

int Runtime::roomIndex(const std::string& name) const {
    for (std::size_t i = 0; i < rooms_.size(); ++i)
        if (rooms_[i].name == name) return int(i);
    return -1;
}

const std::string& Runtime::roomName(int index) const {
    if (index < 0 || index >= int(rooms_.size())) return kNoRoomName;
    return rooms_[std::size_t(index)].name;
}

void Runtime::setLayout(int index, RoomLayout layout) {
    if (index < 0 || index >= int(rooms_.size())) return;
    layouts_[std::size_t(index)] = std::make_unique<RoomLayout>(std::move(layout));
}

const RoomLayout* Runtime::layout(int index) const {
    if (index < 0 || index >= int(rooms_.size())) return nullptr;
    return layouts_[std::size_t(index)].get();
}

void Runtime::gotoRoom(int index) {
    if (index < 0 || index >= int(rooms_.size())) internalError("no room has the index " + std::to_string(index));
    pendingRoom_ = index;
}

void Runtime::launch(int index) {
    entities_.clear();
    pending_.clear();
    noteKindsChanged();
    enterRoom(index);
}

void Runtime::setLayerNames(std::vector<std::string> backToFront) {
    layerNames_ = std::move(backToFront);
    resetLayers();
}

void Runtime::resetLayers() {
    layers_.clear();
    for (const std::string& name : layerNames_) layers_.push_back({name, nullptr, 0xFFFFFF, 0, 0});
}

BackgroundLayer* Runtime::layer(const std::string& name) {
    for (auto& l : layers_)
        if (l.name == name) return &l;
    return nullptr;
}

void Runtime::enterRoom(int index) {
    // Every entity but the persistent ones ends with its room.
    std::erase_if(entities_, [](const std::unique_ptr<Entity>& e) { return !e->persistent || e->removed; });
    for (auto& e : pending_)
        if (e->persistent && !e->removed) entities_.push_back(std::move(e));
    pending_.clear();
    noteKindsChanged();
    room_ = index;
    roomFrame_ = 0;
    viewX = viewY = 0;
    width_ = kScreenWidth;
    height_ = kScreenHeight;
    resetLayers();
    const RoomLayout* lay = layout(index);
    if (lay) {
        width_ = lay->width;
        height_ = lay->height;
        for (const auto& [name, image] : lay->layers)
            if (auto* l = layer(name)) l->image = images_.find(image);
        for (const auto& p : lay->entities) {
            KindId kind = kinds_.find(p.kind);
            if (kind == kNoKind) continue;
            const KindInfo& info = kinds_[kind];
            Entity& e = insert(kind, p.x, p.y, p.depth.value_or(info.depth));
            if (p.sprite) e.sprite = images_.find(*p.sprite);
            e.xscale = p.xscale;
            e.yscale = p.yscale;
            e.angle = p.angle;
            e.frame = p.frame;
            if (info.create && game_) info.create(*game_, e);
        }
    }
    if (game_ && rooms_[std::size_t(index)].creation) rooms_[std::size_t(index)].creation(*game_);
    join();
    if (!game_) return;
    for (std::size_t i = 0; i < entities_.size(); ++i) {
        Entity& e = *entities_[i];
        if (!present(e)) continue;
        if (Handler h = kinds_[e.kind].roomStart) h(*game_, e);
    }
    join();
}

// ---------------------------------------------------------------- entities

Entity& Runtime::insert(KindId kind, double x, double y, int depth) {
    auto e = std::make_unique<Entity>();
    e->id = nextId_++;
    e->kind = kind;
    e->x = x;
    e->y = y;
    e->depth = depth;
    const KindInfo& info = kinds_[kind];
    e->persistent = info.persistent;
    if (!info.sprite.empty()) e->sprite = images_.find(info.sprite);
    Entity& ref = *e;
    pending_.push_back(std::move(e));
    noteKindsChanged();
    return ref;
}

Entity& Runtime::create(KindId kind, double x, double y) { return create(kind, x, y, kinds_[kind].depth); }

Entity& Runtime::create(KindId kind, double x, double y, int depth) {
    Entity& e = insert(kind, x, y, depth);
    if (Handler h = kinds_[kind].create; h && game_) h(*game_, e);
    if (!inPhase_) join();
    return e;
}

void Runtime::destroy(Entity& e) {
    e.removed = true;
    sweepDue_ = true;
}

void Runtime::turnInto(Entity& e, KindId kind, bool runCreation) {
    e.kind = kind;
    ++kindTurns_;
    noteKindsChanged();
    const KindInfo& info = kinds_[kind];
    if (!info.sprite.empty()) e.sprite = images_.find(info.sprite);
    if (runCreation && info.create && game_) info.create(*game_, e);
}

void Runtime::join() {
    // Most phases remove and create nothing: then there is nothing to sweep or move.
    if (sweepDue_) {
        std::erase_if(entities_, [](const std::unique_ptr<Entity>& e) { return e->removed; });
        noteKindsChanged();  // the lists point at entities just freed
    }
    sweepDue_ = false;
    for (auto& e : pending_)
        if (!e->removed) entities_.push_back(std::move(e));
    pending_.clear();
}

std::vector<Entity*> Runtime::allEntities() {
    std::vector<Entity*> out;
    for (auto& e : entities_)
        if (!e->removed) out.push_back(e.get());
    for (auto& e : pending_)
        if (!e->removed) out.push_back(e.get());
    return out;
}

void Runtime::setAllActive(bool active, const Entity* except) {
    for (const auto* all : {&entities_, &pending_})
        for (const auto& e : *all)
            if (!e->removed && e.get() != except && e->active != active) e->active = active;
}

Entity* Runtime::first(KindId kind) {
    for (Entity* e : members(kind))
        if (present(*e)) return e;
    return nullptr;
}

// One pass over every entity fills the lists of every kind asked about so far.
void Runtime::rebuildMembers() const {
    const std::size_t n = kinds_.size();
    if (tracked_.size() != n) {
        tracked_.assign(n, 0);
        members_.assign(n, {});
        trackedAbove_.assign(n, {});
        ownKind_.assign(n, {});
    }
    for (auto& list : members_) list.clear();
    for (auto& list : ownKind_) list.clear();
    solids_.clear();
    for (const auto* all : {&entities_, &pending_})
        for (const auto& e : *all) {
            if (e->removed || std::size_t(e->kind) >= n) continue;
            for (KindId k : trackedAbove_[std::size_t(e->kind)]) members_[std::size_t(k)].push_back(e.get());
            ownKind_[std::size_t(e->kind)].push_back(e.get());
            if (kinds_[e->kind].solid) solids_.push_back(e.get());
        }
    membersDirty_ = false;
}

const std::vector<Entity*>& Runtime::members(KindId kind) const {
    static const std::vector<Entity*> kNone;
    const std::size_t n = kinds_.size();
    if (std::size_t(kind) >= n) return kNone;
    if (tracked_.size() != n) rebuildMembers();
    if (!tracked_[std::size_t(kind)]) {
        tracked_[std::size_t(kind)] = 1;
        for (std::size_t k = 0; k < n; ++k)
            if (kinds_.isA(KindId(k), kind)) trackedAbove_[k].push_back(kind);
        membersDirty_ = true;
    }
    if (membersDirty_) rebuildMembers();
    return members_[std::size_t(kind)];
}

const std::vector<Entity*>& Runtime::solids() const {
    if (membersDirty_ || tracked_.size() != kinds_.size()) rebuildMembers();
    return solids_;
}

int Runtime::count(KindId kind) const {
    int n = 0;
    for (const Entity* e : members(kind)) n += present(*e);
    return n;
}

int Runtime::countUpTo(KindId kind, int limit) const {
    int n = 0;
    for (const Entity* e : members(kind)) {
        if (n >= limit) break;
        n += present(*e);
    }
    return n;
}

Entity* Runtime::nearest(KindId kind, double x, double y) {
    Entity* best = nullptr;
    double bestD = 0;
    for (Entity* e : members(kind)) {
        if (!present(*e)) continue;
        double d = pointDistance(x, y, e->x, e->y);
        if (!best || d < bestD) best = e, bestD = d;
    }
    return best;
}

Box Runtime::boundingBox(const Entity& e) const {
    return maskBox(e, placementOf(e, kinds_[e.kind].maskIgnoresAngle));
}

Entity* Runtime::touchingAt(const Entity& self, double x, double y, KindId other) {
    Placement ps = placementOf(self, kinds_[self.kind].maskIgnoresAngle);
    ps.x = x;
    ps.y = y;
    const Box selfBox = maskBox(self, ps);
    if (selfBox.empty()) return nullptr;
    for (Entity* o : members(other)) {
        if (o == &self || !present(*o)) continue;
        // Boxes first: only entities whose box meets this one can share a mask pixel.
        const Placement po = placementOf(*o, kinds_[o->kind].maskIgnoresAngle);
        const Box b = maskBox(*o, po);
        if (b.right <= selfBox.left || selfBox.right <= b.left || b.bottom <= selfBox.top || selfBox.bottom <= b.top)
            continue;
        if (masksOverlap(self, ps, *o, po)) return o;
    }
    return nullptr;
}

Entity* Runtime::touching(const Entity& self, KindId other) { return touchingAt(self, self.x, self.y, other); }

bool Runtime::solidAt(const Entity& self, double x, double y) {
    Placement ps = placementOf(self, kinds_[self.kind].maskIgnoresAngle);
    ps.x = x;
    ps.y = y;
    for (const Entity* o : solids()) {
        if (!present(*o) || o == &self) continue;
        if (masksOverlap(self, ps, *o, placementOf(*o, kinds_[o->kind].maskIgnoresAngle))) return true;
    }
    return false;
}

// ---------------------------------------------------------------- the frame

// The entities whose kind has the handler (not removed; present if asked), creation order,
// when they are few against all entities (then visiting only them beats a pass over
// everyone); false otherwise.
bool Runtime::fewWithHandler(Handler KindInfo::*member, bool presentOnly, std::vector<Entity*>& out) {
    out.clear();
    if (membersDirty_ || tracked_.size() != kinds_.size()) rebuildMembers();
    const std::size_t limit = entities_.size() / kFewDivisor;
    for (std::size_t k = 0; k < ownKind_.size(); ++k) {
        if (ownKind_[k].empty() || !(kinds_[KindId(k)].*member)) continue;
        if (out.size() + ownKind_[k].size() > limit) return false;
        for (Entity* e : ownKind_[k])
            if (!e->removed && (e->active || !presentOnly)) out.push_back(e);
    }
    std::sort(out.begin(), out.end(), [](const Entity* a, const Entity* b) { return a->id < b->id; });
    return true;
}

void Runtime::runPhase(Handler KindInfo::*member) {
    inPhase_ = true;
    // Entities created during the phase wait in pending_ and are not visited here.
    std::size_t from = 0;
    if (fewWithHandler(member, false, phaseVisits_)) {
        // Only those entities: the others' kinds have no handler, and stay so until some kind
        // changes; from then on every entity after the last one visited is looked at again.
        const std::uint64_t turns = kindTurns_;
        from = entities_.size();
        for (Entity* e : phaseVisits_) {
            const auto at = std::lower_bound(entities_.begin(), entities_.end(), e->id,
                                             [](const std::unique_ptr<Entity>& a, int id) { return a->id < id; });
            if (at == entities_.end() || at->get() != e) continue;  // created during this frame's phases
            if (present(*e))
                if (Handler h = kinds_[e->kind].*member) h(*game_, *e);
            if (kindTurns_ != turns) {
                from = std::size_t(at - entities_.begin()) + 1;
                break;
            }
        }
    }
    for (std::size_t i = from; i < entities_.size(); ++i) {
        Entity& e = *entities_[i];
        if (!present(e)) continue;
        if (Handler h = kinds_[e.kind].*member) h(*game_, e);
    }
    inPhase_ = false;
    join();
}

void Runtime::runTimers() {
    inPhase_ = true;
    for (std::size_t i = 0; i < entities_.size(); ++i) {
        Entity& e = *entities_[i];
        // Most entities have no timer set: one look at all four passes them by.
        if ((e.timers[0] & e.timers[1] & e.timers[2] & e.timers[3]) < 0) continue;
        for (int t = 0; t < kTimerCount; ++t) {
            if (!present(e) || e.timers[std::size_t(t)] < 0) continue;
            if (--e.timers[std::size_t(t)] > 0) continue;
            e.timers[std::size_t(t)] = -1;
            if (TimerHandler h = kinds_[e.kind].timer) h(*game_, e, t);
        }
    }
    inPhase_ = false;
    join();
}

void Runtime::runMotion() {
    for (auto& e : entities_) {
        if (!present(*e) || e->speed == 0) continue;
        e->x += e->speed * dcos(e->direction);
        e->y -= e->speed * dsin(e->direction);
    }
}

// For each entity in creation order, each of its contact rules in order, each touching
// entity of the other kind in creation order: the handler. The grids only narrow down which
// entities are tested; a handler that changes the kind or shape of either party has the
// grids rebuilt, and one that changes its own entity tests the rest against the new shape.
void Runtime::runContacts() {
    inPhase_ = true;
    const std::size_t n = entities_.size();
    contactKinds_.resize(n);
    contactBoxes_.resize(n);
    if (contactTargets_.size() != kinds_.contactTargets().size()) {
        contactTargets_.clear();
        targetKind_.clear();
        for (KindId k : kinds_.contactTargets()) contactTargets_.push_back({k, {}, false});
    }
    for (auto& t : contactTargets_) t.built = false;
    // Boxes only for entities some rule may test against.
    targetIndices_.clear();
    contactKindsChanged_ = false;
    for (std::size_t i = 0; i < n; ++i) {
        const Entity& e = *entities_[i];
        contactKinds_[i] = e.kind;
        const bool target = isContactTarget(e.kind);
        if (target) targetIndices_.push_back(int(i));
        contactBoxes_[i] = target && present(e) ? boundingBox(e) : Box{};
    }
    for (std::size_t i = 0; i < n; ++i) {
        Entity& e = *entities_[i];
        if (!present(e)) continue;
        const KindId kind = e.kind;
        for (const auto& [other, handler] : kinds_.contacts(kind)) {
            if (!present(e) || e.kind != kind) break;
            std::vector<int>& candidates = contactCandidates_;
            contactGrid(other).query(boundingBox(e), candidates);
            for (std::size_t c = 0; c < candidates.size(); ++c) {
                // A handler may turn the entity into a kind without this contact, or remove it.
                if (!present(e) || e.kind != kind) break;
                const std::size_t j = std::size_t(candidates[c]);
                Entity& o = *entities_[j];
                if (&o == &e || !present(o) || !kinds_.isA(o.kind, other)) continue;
                if (!masksOverlap(e, placementOf(e, kinds_[e.kind].maskIgnoresAngle), o,
                                  placementOf(o, kinds_[o.kind].maskIgnoresAngle)))
                    continue;
                const Box before = boundingBox(e);
                handler(*game_, e, o);
                noteContactChange(e, i);
                noteContactChange(o, j);
                if (present(e) && e.kind == kind && !(boundingBox(e) == before)) {
                    // The rest are tested against the entity's new shape.
                    contactGrid(other).query(boundingBox(e), candidates_);
                    candidates.resize(c + 1);
                    for (int k : candidates_)
                        if (std::size_t(k) > j) candidates.push_back(k);
                }
            }
        }
    }
    inPhase_ = false;
    join();
}

void Runtime::fillTargetKinds() const {
    targetKind_.assign(kinds_.size(), 0);
    for (std::size_t k = 0; k < kinds_.size(); ++k)
        for (const auto& t : contactTargets_)
            if (kinds_.isA(KindId(k), t.kind)) targetKind_[k] = 1;
}

ContactGrid& Runtime::contactGrid(KindId target) {
    ContactTarget* t = nullptr;
    for (auto& ct : contactTargets_)
        if (ct.kind == target) t = &ct;
    if (!t) {
        contactTargets_.push_back({target, {}, false});
        targetKind_.clear();
        t = &contactTargets_.back();
    }
    if (!t->built) {
        std::vector<ContactGrid::Item>& items = gridItems_;
        items.clear();
        auto consider = [&](std::size_t i) {
            if (!kinds_.isA(contactKinds_[i], target)) return;
            Box box = contactBoxes_[i];
            if (box.empty() && present(*entities_[i])) box = boundingBox(*entities_[i]);
            if (!box.empty()) items.push_back({int(i), box});
        };
        // Until a handler changes some kind, only the entities that were targets can be one.
        if (contactKindsChanged_) {
            for (std::size_t i = 0; i < contactKinds_.size(); ++i) consider(i);
        } else {
            for (int i : targetIndices_) consider(std::size_t(i));
        }
        // Walls mostly stand still: the grid of the last frame often holds just these.
        if (!t->grid.holds(items)) t->grid.build(items);
        t->built = true;
    }
    return t->grid;
}

// After a handler: if an entity's kind or box differs from what the grids hold, they are
// rebuilt before the next test.
void Runtime::noteContactChange(const Entity& e, std::size_t index) {
    // A removed entity is skipped where it stands.
    if (index >= contactKinds_.size() || e.removed) return;
    const KindId kind = e.kind;
    const Box box = present(e) && isContactTarget(kind) ? boundingBox(e) : Box{};
    if (kind == contactKinds_[index] && box == contactBoxes_[index]) return;
    if (kind != contactKinds_[index]) contactKindsChanged_ = true;
    contactKinds_[index] = kind;
    contactBoxes_[index] = box;
    for (auto& t : contactTargets_) t.built = false;
}

// Greater depth first, ties by creation order. The sorted order of the last call is kept with
// the entities and depths it was made from; while those stay the same it is used again.
const std::vector<Entity*>& Runtime::drawOrder() {
    std::size_t k = 0;
    bool same = true;
    for (const auto& e : entities_) {
        if (!present(*e)) continue;
        if (k == drawKeySorted_.size() || drawKeySorted_[k].entity != e.get() || drawKeySorted_[k].depth != e->depth) {
            same = false;
            break;
        }
        ++k;
    }
    if (same && k == drawKeySorted_.size()) return drawOrder_;
    drawKeySorted_.clear();
    for (auto& e : entities_)
        if (present(*e)) drawKeySorted_.push_back({e.get(), e->depth});
    drawOrder_.clear();
    for (const auto& key : drawKeySorted_) drawOrder_.push_back(key.entity);
    std::stable_sort(drawOrder_.begin(), drawOrder_.end(),
                     [](const Entity* a, const Entity* b) { return a->depth > b->depth; });
    return drawOrder_;
}

void Runtime::drawLayers() {
    if (!canvas_.rasterize()) return;
    backdropLayers_.clear();
    for (const BackgroundLayer& l : layers_)
        backdropLayers_.push_back({l.image, l.tint, std::floor(l.x - viewX), std::floor(l.y - viewY)});
    canvas_.drawBackdrop(backdropLayers_);
}

void Runtime::drawRoom() {
    // The room is drawn anew: the last one's picture is not kept through it.
    if (canvas_.rasterize()) {
        canvas_.stopKeeping();
        gameImageOnCanvas_ = false;
    }
    drawLayers();
    inPhase_ = true;
    canvas_.setOffset(std::floor(viewX), std::floor(viewY));
    // A copy, since handlers may have the order made again; its buffer is kept between frames.
    std::vector<Entity*> order = std::move(drawVisits_);
    order = drawOrder();
    const Entity* passAfter = nullptr;
    if (afterLastDrawn_ && canvas_.rasterize())
        for (auto it = order.rbegin(); it != order.rend() && !passAfter; ++it)
            if ((*it)->kind == afterKind_ && present(**it)) passAfter = *it;
    for (Entity* e : order) {
        if (!present(*e)) continue;
        if (Handler h = kinds_[e->kind].draw) {
            h(*game_, *e);
        } else if (e->sprite) {
            canvas_.drawSprite(*e->sprite, clampToInt(e->frame), {e->x, e->y, e->xscale, e->yscale, e->angle, e->tint, e->alpha});
        }
        if (e == passAfter) afterLastDrawn_();
    }
    inPhase_ = false;
    drawVisits_ = std::move(order);
    join();
    canvas_.setOffset(0, 0);
    if (canvas_.rasterize()) {
        canvas_.keepPictureFromNow();
        gameImageOnCanvas_ = true;
    }
}

const ImageFrame& Runtime::gameImage() const {
    if (gameImageOnCanvas_) canvas_.keptPicture(gameImage_.pixels);
    gameImageOnCanvas_ = false;
    return gameImage_;
}

void Runtime::drawRoomFrom(double vx, double vy) {
    viewX = vx;
    viewY = vy;
    drawRoom();
}

// An overlay pass visits the drawing order; few entities have an overlay handler, so the
// order is made of them alone (a stable sort of some entities keeps them in the order the
// sort of all of them would). Should a handler change some entity's kind, the pass goes on
// through the whole drawing order after the entity it stands at.
void Runtime::runOverlayPass(Handler KindInfo::*phase) {
    inPhase_ = true;
    std::vector<Entity*> order;
    std::size_t visited = 0;
    const std::uint64_t turns = kindTurns_;
    if (fewWithHandler(phase, true, order)) {
        std::stable_sort(order.begin(), order.end(), [](const Entity* a, const Entity* b) { return a->depth > b->depth; });
        for (; visited < order.size() && kindTurns_ == turns; ++visited) {
            Entity* e = order[visited];
            if (!present(*e)) continue;
            if (Handler h = kinds_[e->kind].*phase) h(*game_, *e);
        }
        if (kindTurns_ != turns) {
            const std::vector<Entity*> done(order.begin(), order.begin() + std::ptrdiff_t(visited));
            order = drawOrder();
            const auto at = std::find(order.begin(), order.end(), done.back());
            order.erase(order.begin(), at == order.end() ? order.end() : at + 1);
            std::erase_if(order, [&](const Entity* e) { return std::find(done.begin(), done.end(), e) != done.end(); });
            visited = 0;
        }
    } else {
        order = drawOrder();
    }
    for (; visited < order.size(); ++visited) {
        Entity* e = order[visited];
        if (!present(*e)) continue;
        if (Handler h = kinds_[e->kind].*phase) h(*game_, *e);
    }
    inPhase_ = false;
    join();
}

void Runtime::runFrame() {
    if (!game_ || room_ < 0) return;
    ++frame_;
    ++roomFrame_;
    runTimers();
    runPhase(&KindInfo::step);
    runMotion();
    runContacts();
    runPhase(&KindInfo::endStep);
    drawRoom();
    canvas_.setOffset(0, 0);
    for (Handler KindInfo::*phase : {&KindInfo::drawOverlay, &KindInfo::drawFinal}) runOverlayPass(phase);
    if (restartGame_) {
        restartGame_ = false;
        pendingRoom_ = -1;
        launch(0);
        return;
    }
    if (pendingRoom_ >= 0) {
        int target = pendingRoom_;
        pendingRoom_ = -1;
        enterRoom(target);
    }
}

}  // namespace orb
