#pragma once
// The broad phase of contacts: the entities of the kinds that contact rules name, bucketed
// by their mask boxes on a uniform grid, so a contact test looks only at entities whose box
// meets its own. Candidates come back in creation order (entity index), as the handlers expect.
#include <cstdint>
#include <vector>

#include "engine/collision.hpp"

namespace orb {

class ContactGrid {
public:
    struct Item {
        int index;  // position in the runtime's entity list
        Box box;
        bool operator==(const Item&) const = default;
    };
    // Rebuilds from the items of one contact kind.
    void build(const std::vector<Item>& items);
    // Whether the grid was last built from exactly these items.
    bool holds(const std::vector<Item>& items) const { return built_ && items == items_; }
    // Indices of items whose box meets `query`, ascending.
    void query(const Box& query, std::vector<int>& out);
    bool empty() const { return items_.empty(); }

private:
    static constexpr double kCellSize = 64;   // px
    static constexpr int kMaxCells = 1 << 16;  // the cell grows when the boxes span more
    static constexpr int kMaxCellsPerItem = 64;  // larger boxes wait in the list checked always
    bool cellRange(const Box& b, int& cx0, int& cy0, int& cx1, int& cy1) const;

    std::vector<Item> items_;
    bool built_ = false;
    std::vector<int> large_;  // items checked for every query
    double left_ = 0, top_ = 0, cell_ = kCellSize, perCell_ = 1 / kCellSize;
    int cols_ = 0, rows_ = 0;
    std::vector<int> cellStart_;  // items of cell c: cellItems_[cellStart_[c] .. cellStart_[c + 1]]
    std::vector<int> cellItems_;  // positions in items_
    std::vector<std::uint32_t> seen_;  // per item, the query that last found it
    std::uint32_t stamp_ = 0;
};

}  // namespace orb
