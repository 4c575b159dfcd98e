#pragma once
// The kind ids of every subsystem, kept per game: each subsystem declares the ids its
// registrations return in a struct of its own (ShipKinds in game/ship/ship_kinds.hpp, …) and
// keeps them here, found by that struct's type. So no list of every kind stands in one place,
// and a subsystem reads only the ids it can see.
#include <memory>
#include <string>
#include <vector>

#include "base/fatal.hpp"

namespace orb {

class KindSets {
public:
    // The set of type Set, made empty on first use: the registrations fill it in.
    template <class Set>
    Set& edit() {
        if (Set* s = find<Set>()) return *s;
        auto made = std::make_shared<Set>();
        Set& set = *made;
        sets_.push_back({tag<Set>(), std::move(made)});
        return set;
    }
    // The set of type Set; one no registration made stops the game with the subsystem's name.
    template <class Set>
    const Set& get() const {
        if (const Set* s = find<Set>()) return *s;
        internalError(std::string("no kinds are registered for ") + Set::kWhose);
    }

private:
    // One address per set type, the same in every translation unit.
    template <class Set>
    static const void* tag() {
        static const char t = 0;
        return &t;
    }
    template <class Set>
    Set* find() const {
        for (const Entry& e : sets_)
            if (e.tag == tag<Set>()) return static_cast<Set*>(e.set.get());
        return nullptr;
    }
    struct Entry {
        const void* tag;
        std::shared_ptr<void> set;
    };
    std::vector<Entry> sets_;
};

}  // namespace orb
