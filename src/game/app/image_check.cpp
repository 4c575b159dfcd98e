/*
 * Gathers the image names that code refers to into one list, filters that list against the image
 * store and ends in an internal error if a name is left over. The gathering reads sprites from
 * game.kinds, so the kinds have to be registered before it runs.
 */
#include "game/app/image_check.hpp"

#include "art/images.hpp"
#include "art/pad_glyphs.hpp"
#include "base/fatal.hpp"
#include "game/core/game.hpp"
#include "game/core/image_names.hpp"
#include "game/input/touch_keys.hpp"
#include "game/menus/menu_backdrop.hpp"
#include "game/screens/pointer_select.hpp"
#include "game/ship/ships.hpp"

namespace orb {

std::vector<std::string> imageNamesUsedByCode(const Game& game) {
    std::vector<std::string> names(std::begin(img::kCodeImages), std::end(img::kCodeImages));
    // A kind with an empty sprite name adds nothing, or the check would look up an empty name.
    for (std::size_t k = 0; k < game.kinds.size(); ++k)
        if (const std::string& s = game.kinds[KindId(k)].sprite; !s.empty()) names.push_back(s);
    for (const ShipRow* r = shipRowsBegin(); r != shipRowsEnd(); ++r) {
        names.push_back(r->image);
        names.push_back(r->exhaust.image);
    }
    names.push_back(kLockedShipImage);
    for (const auto& list : {touchKeyImages(), pointerLookImages(), menuBackdropImages()})
        names.insert(names.end(), list.begin(), list.end());
    for (std::string& n : warmUpImageNames()) names.push_back(std::move(n));
    // Glyph names are built from two numbers, so the list gets one name for each pair of family
    // and button.
    for (int family = 0; family < kPadFamilyCount; ++family)
        for (int button = 0; button < art::kPadGlyphButtons; ++button)
            names.push_back(art::padGlyphName(PadFamily(family), button));
    return names;
}

// Duplicates stay: a missing name listed twice is returned twice.
std::vector<std::string> unknownImageNames(const ImageStore& store, const std::vector<std::string>& names) {
    std::vector<std::string> unknown;
    for (const std::string& n : names)
        if (!store.has(n)) unknown.push_back(n);
    return unknown;
}

void checkImageNames(const ImageStore& store, const std::vector<std::string>& names) {
    const std::vector<std::string> unknown = unknownImageNames(store, names);
    if (unknown.empty()) return;
    std::string list;
    // Two unknown names a and b read as 'a', 'b' in the message.
    for (const std::string& n : unknown) list += (list.empty() ? "'" : ", '") + n + "'";
    internalError("the code names images no image has: " + list);
}

}  // namespace orb
