/*
 * Registers entity kinds and links them by name. A KindId is the row's index, and rows are only
 * ever appended, so ids stay valid. Names of parents and contacts become ids in resolve(), so
 * kinds may be added in any order before it; a later add() drops the ancestry table, and isA()
 * walks the parents until the next resolve().
 */
#include "engine/kinds.hpp"

#include <algorithm>

#include "base/fatal.hpp"

namespace orb {

KindId KindTable::add(KindInfo info) {
    ancestry_.clear();  // until the next resolve
    if (find(info.name) != kNoKind) internalError("the kind '" + info.name + "' is registered twice");
    rows_.push_back({std::move(info), kNoKind, {}});
    return KindId(rows_.size() - 1);
}

KindId KindTable::find(const std::string& name) const {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].info.name == name) return KindId(i);
    return kNoKind;
}

KindId KindTable::require(const std::string& name) const {
    const KindId id = find(name);
    if (id == kNoKind) internalError("no kind is registered as '" + name + "'");
    return id;
}

bool KindTable::isAByParents(KindId kind, KindId ancestor) const {
    // The step limit ends the walk if parents form a ring.
    for (int guard = 0; kind != kNoKind && guard < 64; ++guard) {
        if (kind == ancestor) return true;
        kind = rows_[std::size_t(kind)].parent;
    }
    return false;
}

std::string KindTable::resolve() {
    ancestry_.clear();
    contactTargets_.clear();
    for (auto& row : rows_) {
        row.parent = kNoKind;
        if (!row.info.parent.empty()) {
            row.parent = find(row.info.parent);
            if (row.parent == kNoKind) return row.info.parent;
        }
        row.contacts.clear();
        for (const auto& [name, handler] : row.info.contacts) {
            KindId other = find(name);
            if (other == kNoKind) return name;
            row.contacts.emplace_back(other, handler);
            if (std::find(contactTargets_.begin(), contactTargets_.end(), other) == contactTargets_.end())
                contactTargets_.push_back(other);
        }
    }
    // Needs every parent link set, hence a second pass. With 3 kinds, kind 2 and ancestor 1 share
    // entry 2 * 3 + 1 = 7.
    const std::size_t n = rows_.size();
    std::vector<char> table(n * n, 0);
    for (std::size_t k = 0; k < n; ++k)
        for (std::size_t a = 0; a < n; ++a) table[k * n + a] = isAByParents(KindId(k), KindId(a));
    // Stored only once complete: after an early return the table stays empty and isA() does not
    // read it.
    ancestry_ = std::move(table);
    return {};
}

}  // namespace orb
