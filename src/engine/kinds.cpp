#include "engine/kinds.hpp"

namespace orb {

KindId KindTable::add(KindInfo info) {
    KindId existing = find(info.name);
    if (existing != kNoKind) {
        rows_[std::size_t(existing)].info = std::move(info);
        return existing;
    }
    rows_.push_back({std::move(info), kNoKind, {}});
    return KindId(rows_.size() - 1);
}

KindId KindTable::find(const std::string& name) const {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].info.name == name) return KindId(i);
    return kNoKind;
}

bool KindTable::isA(KindId kind, KindId ancestor) const {
    for (int guard = 0; kind != kNoKind && guard < 64; ++guard) {
        if (kind == ancestor) return true;
        kind = rows_[std::size_t(kind)].parent;
    }
    return false;
}

std::string KindTable::resolve() {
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
        }
    }
    return {};
}

}  // namespace orb
