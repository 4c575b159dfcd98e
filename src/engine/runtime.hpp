#pragma once
// Our 2D runtime: rooms in a fixed order, entities with handlers per frame phase, motion,
// contacts by image shape, the view, three background layers and the frame loop.
//
// The frame, each phase for every active entity (creation order) before the next:
//   timers due; step; motion; contacts; end step; draw in the room (greater depth first,
//   ties by creation order); draw on the screen overlay; final overlay pass.
// Then a room change asked for during the frame takes effect.
//
// Entities created during a phase run their creation steps at once and count as present
// for queries at once, but join the phases from the next phase on. Removals are marked
// at once (a removed entity is no longer present) and swept after the phase.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas.hpp"
#include "engine/collision.hpp"
#include "engine/contact_grid.hpp"
#include "engine/entity.hpp"
#include "base/image_store.hpp"
#include "engine/kinds.hpp"
#include "engine/room_file.hpp"

namespace orb {

using RoomCreation = void (*)(Game&);

struct RoomInfo {
    std::string name;
    RoomCreation creation = nullptr;  // the room's own creation steps, after its placed entities
};

struct BackgroundLayer {
    std::string name;
    const Image* image = nullptr;
    std::uint32_t tint = 0xFFFFFF;  // runtime colour form
    double x = 0, y = 0;           // offset in room pixels
};

class Runtime {
public:
    Runtime(KindTable& kinds, ImageStore& images, Canvas& canvas);
    void setGame(Game* game) { game_ = game; }

    // --- rooms ---
    int addRoom(RoomInfo info);
    int roomIndex(const std::string& name) const;  // -1 when there is no such room
    const std::string& roomName(int index) const;
    int roomCount() const { return int(rooms_.size()); }
    int room() const { return room_; }
    const std::string& currentRoomName() const { return roomName(room_); }
    void setLayout(int index, RoomLayout layout);
    const RoomLayout* layout(int index) const;
    int roomWidth() const { return width_; }
    int roomHeight() const { return height_; }
    // These take effect at the end of the present frame.
    void gotoRoom(int index);
    void restartRoom() { gotoRoom(room_); }
    void nextRoom() { gotoRoom(room_ + 1); }
    void restartGame() { restartGame_ = true; }
    // Enters a room at once (launch). Every entity, persistent ones too, is discarded.
    void launch(int index);

    // --- entities ---
    Entity& create(KindId kind, double x, double y);
    Entity& create(KindId kind, double x, double y, int depth);
    void destroy(Entity& e);
    // Changes the kind in place, keeping every field; runs the new kind's creation steps if asked.
    void turnInto(Entity& e, KindId kind, bool runCreation);
    // Queries see present entities only: active and not removed. A kind includes its descendants.
    Entity* first(KindId kind);
    int count(KindId kind) const;
    // The count, but no more than `limit`: it looks at no more present entities than that, so
    // asking "are there fewer than four" costs the same among ten thousand.
    int countUpTo(KindId kind, int limit) const;
    bool exists(KindId kind) const { return countUpTo(kind, 1) > 0; }
    Entity* nearest(KindId kind, double x, double y);
    Entity* touching(const Entity& self, KindId other);
    Entity* touchingAt(const Entity& self, double x, double y, KindId other);
    // Would `self` placed at (x, y) overlap an entity of a solid kind?
    bool solidAt(const Entity& self, double x, double y);
    Box boundingBox(const Entity& e) const;
    const std::vector<std::unique_ptr<Entity>>& entities() const { return entities_; }
    std::vector<Entity*> allEntities();  // every entity, present or not, creation order
    // Makes every entity active (or inactive), all but `except`: the pause freezes the room.
    void setAllActive(bool active, const Entity* except = nullptr);
    // Visits the entities of `kind` present when the walk starts; `f` may create entities
    // (they join the waiting list, which may grow and move, so the walk goes by index and
    // stops at the length it began with) and remove them.
    template <class F>
    void forEach(KindId kind, F&& f) {
        for (std::vector<std::unique_ptr<Entity>>* all : {&entities_, &pending_})
            for (std::size_t i = 0, n = all->size(); i < n; ++i) {
                Entity& e = *(*all)[i];
                if (present(e) && kinds_.isA(e.kind, kind)) f(e);
            }
    }

    // --- view and layers ---
    double viewX = 0, viewY = 0;
    int viewWidth = kScreenWidth, viewHeight = kScreenHeight;
    // The game names its background layers, back to front; every room starts with them
    // clear (no image, no tint, no offset).
    void setLayerNames(std::vector<std::string> backToFront);
    BackgroundLayer* layer(const std::string& name);

    // --- frame ---
    double fps() const { return fps_; }
    void setFps(double fps) { fps_ = fps; }
    std::uint64_t frame() const { return frame_; }
    int roomFrame() const { return roomFrame_; }
    void runFrame();
    // Draws the room as seen from a view corner, running only the drawing handlers
    // (developer tools that picture a whole room).
    void drawRoomFrom(double vx, double vy);
    // Runs `pass` in every room drawing right after the last present entity of exactly `kind`
    // has been drawn (not at all when none is present): the walls' surface is shaded there,
    // before whatever stands in front of the walls is drawn.
    void setAfterLastDrawn(KindId kind, std::function<void()> pass) {
        afterKind_ = kind;
        afterLastDrawn_ = std::move(pass);
    }
    // The game image of the last frame: the room as drawn, before the overlays. Asked for
    // between room drawings (the pause asks in a step); a room drawing gives up the last one.
    const ImageFrame& gameImage() const;

    KindTable& kinds() { return kinds_; }
    ImageStore& images() { return images_; }
    Canvas& canvas() { return canvas_; }

private:
    bool present(const Entity& e) const { return e.active && !e.removed; }
    // Entities that are one of a kind (itself or a descendant), in creation order, for the
    // queries: kept from one change of who exists or of what kind they are to the next, and
    // rebuilt lazily after one. Lists are kept only for kinds that were asked about.
    void noteKindsChanged() { membersDirty_ = true; }
    const std::vector<Entity*>& members(KindId kind) const;
    const std::vector<Entity*>& solids() const;
    void rebuildMembers() const;
    Entity& insert(KindId kind, double x, double y, int depth);
    void join();  // pending entities join, removed ones are swept
    void enterRoom(int index);
    static constexpr std::size_t kFewDivisor = 8;  // "few": at most one entity in eight
    bool fewWithHandler(Handler KindInfo::*member, bool presentOnly, std::vector<Entity*>& out);
    void runPhase(Handler KindInfo::*member);
    void runOverlayPass(Handler KindInfo::*phase);
    void runTimers();
    void runMotion();
    void runContacts();
    // The broad phase of the contacts phase: one grid per kind that contact rules name.
    ContactGrid& contactGrid(KindId target);
    void noteContactChange(const Entity& e, std::size_t index);
    bool isContactTarget(KindId kind) const {
        if (targetKind_.size() != kinds_.size()) fillTargetKinds();
        return std::size_t(kind) < targetKind_.size() && targetKind_[std::size_t(kind)] != 0;
    }
    void fillTargetKinds() const;
    void drawRoom();
    void drawLayers();
    const std::vector<Entity*>& drawOrder();
    void resetLayers();

    std::vector<std::string> layerNames_;
    KindTable& kinds_;
    ImageStore& images_;
    Canvas& canvas_;
    Game* game_ = nullptr;
    std::vector<RoomInfo> rooms_;
    std::vector<std::unique_ptr<RoomLayout>> layouts_;
    std::vector<std::unique_ptr<Entity>> entities_;
    std::vector<std::unique_ptr<Entity>> pending_;
    bool inPhase_ = false;
    bool sweepDue_ = false;  // an entity was removed since the last sweep
    struct DrawKey {
        Entity* entity;
        int depth;
        bool operator==(const DrawKey&) const = default;
    };
    std::vector<DrawKey> drawKeySorted_;  // what drawOrder_ was sorted from
    std::vector<Entity*> phaseVisits_, drawVisits_;
    std::uint64_t kindTurns_ = 0;  // kind changes so far
    std::vector<Entity*> drawOrder_;
    std::vector<BackgroundLayer> layers_;
    std::vector<BackdropLayer> backdropLayers_;  // scratch: the layers as the canvas draws them
    mutable std::vector<std::vector<Entity*>> members_;  // kind -> present-or-not entities that are one
    mutable std::vector<char> tracked_;                   // kind -> members_ is kept for it
    mutable std::vector<std::vector<KindId>> trackedAbove_;  // kind -> the tracked kinds it is one of
    mutable std::vector<std::vector<Entity*>> ownKind_;  // kind -> entities of exactly that kind
    mutable std::vector<Entity*> solids_;                 // entities of solid kinds
    mutable bool membersDirty_ = true;
    struct ContactTarget {
        KindId kind = kNoKind;
        ContactGrid grid;
        bool built = false;
    };
    std::vector<ContactTarget> contactTargets_;
    // What the grids were built from, per entity index: its kind and mask box.
    std::vector<KindId> contactKinds_;
    std::vector<Box> contactBoxes_;
    std::vector<int> candidates_, contactCandidates_;
    std::vector<ContactGrid::Item> gridItems_;
    std::vector<int> targetIndices_;    // entities some rule may test against, at the phase start
    bool contactKindsChanged_ = false;  // a handler changed a kind since then
    mutable std::vector<char> targetKind_;  // kind -> some contact rule may test against it
    int room_ = -1;
    int width_ = kScreenWidth, height_ = kScreenHeight;
    int pendingRoom_ = -1;
    bool restartGame_ = false;
    int nextId_ = 1;
    double fps_ = 60;
    std::uint64_t frame_ = 0;
    int roomFrame_ = 0;
    KindId afterKind_ = kNoKind;
    std::function<void()> afterLastDrawn_;
    // The room picture, put together from the canvas when first asked for after a room is drawn.
    mutable ImageFrame gameImage_{kScreenWidth, kScreenHeight, makePixel(0, 0, 0)};
    mutable bool gameImageOnCanvas_ = false;
};

}  // namespace orb
