/*
 * Sorts boxes into a uniform grid and answers which of them meet a given box. build() copies the
 * items, fits the grid around the finite boxes and packs the cell contents into one flat array,
 * while boxes that are too big or not finite go to large_. query() takes candidates from large_
 * and the covered cells, then checks each against the query box itself. It also writes the stamps
 * in seen_, so a query changes the object. Items must be given in ascending index order, because
 * the one-cell path returns them unsorted.
 */
#include "engine/contact_grid.hpp"

#include <algorithm>
#include <cmath>

namespace orb {

namespace {
bool finiteBox(const Box& b) {
    return std::isfinite(b.left) && std::isfinite(b.top) && std::isfinite(b.right) && std::isfinite(b.bottom);
}
// Strict comparisons mean that boxes sharing just an edge do not meet.
bool meet(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
}  // namespace

void ContactGrid::build(const std::vector<Item>& items) {
    items_ = items;
    built_ = true;
    large_.clear();
    cols_ = rows_ = 0;
    seen_.assign(items_.size(), 0);
    stamp_ = 0;
    double l = 1e300, t = 1e300, r = -1e300, b = -1e300;
    for (const Item& it : items_) {
        if (!finiteBox(it.box)) continue;
        l = std::min(l, it.box.left), t = std::min(t, it.box.top);
        r = std::max(r, it.box.right), b = std::max(b, it.box.bottom);
    }
    cellStart_.assign(1, 0);
    cellItems_.clear();
    // With no finite box, no area or a span that overflows, there is no grid. cols_ stays 0, which
    // makes cellRange() return false, and queries go through large_ alone.
    if (!(l < r && t < b) || !std::isfinite(r - l) || !std::isfinite(b - t)) {
        for (std::size_t i = 0; i < items_.size(); ++i) large_.push_back(int(i));
        return;
    }
    left_ = l;
    top_ = t;
    cell_ = kCellSize;
    // Wide rooms (or far-flung entities) get larger cells rather than a huge grid.
    while ((r - l) / cell_ * ((b - t) / cell_) > kMaxCells) cell_ *= 2;
    perCell_ = 1 / cell_;
    // The extra column holds a far edge lying on a cell border: a span of 128 gives 3 columns, and
    // the edge at 128 falls in column 2.
    cols_ = int((r - l) / cell_) + 1;
    rows_ = int((b - t) / cell_) + 1;
    std::vector<int> counts(std::size_t(cols_) * std::size_t(rows_) + 1, 0);
    std::vector<char> isLarge(items_.size(), 0);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        int x0, y0, x1, y1;
        // A box over 8 by 8 cells is still stored in the grid; one over 9 by 8 goes to large_.
        if (!cellRange(items_[i].box, x0, y0, x1, y1) || (x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCellsPerItem) {
            isLarge[i] = 1;
            large_.push_back(int(i));
            continue;
        }
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) ++counts[std::size_t(y) * std::size_t(cols_) + std::size_t(x)];
    }
    cellStart_.assign(counts.size(), 0);
    // Running totals turn counts into start offsets: counts 2, 0, 1 and the spare 0 become 0, 2,
    // 2, 3. The last entry is the total and closes the last cell.
    for (std::size_t c = 1; c < counts.size(); ++c) cellStart_[c] = cellStart_[c - 1] + counts[c - 1];
    cellItems_.assign(std::size_t(cellStart_.back()), 0);
    // These write positions advance as cells fill, so they must be a copy of the offsets.
    std::vector<int> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (isLarge[i]) continue;
        int x0, y0, x1, y1;
        cellRange(items_[i].box, x0, y0, x1, y1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                cellItems_[std::size_t(fill[std::size_t(y) * std::size_t(cols_) + std::size_t(x)]++)] = int(i);
    }
}

// The cells a box covers, clamped to the grid; false for a box that is not finite.
bool ContactGrid::cellRange(const Box& b, int& cx0, int& cy0, int& cx1, int& cy1) const {
    if (!finiteBox(b) || cols_ == 0) return false;
    const double perCell = perCell_;
    // Clamped first, so truncating is flooring (and needs no library call).
    auto cellOf = [perCell](double v, double origin, int count) {
        const double c = (v - origin) * perCell;
        return c < 1 ? 0 : (c >= count - 1 ? count - 1 : int(c));
    };
    // A box outside the grid is given border cells, so callers still need meet().
    cx0 = cellOf(b.left, left_, cols_), cx1 = cellOf(b.right, left_, cols_);
    cy0 = cellOf(b.top, top_, rows_), cy1 = cellOf(b.bottom, top_, rows_);
    return true;
}

void ContactGrid::query(const Box& q, std::vector<int>& out) {
    out.clear();
    if (items_.empty()) return;
    // Stamp 0 means never found. When the counter wraps, old stamps are wiped so that they cannot
    // match a new query.
    if (++stamp_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        stamp_ = 1;
    }
    auto consider = [&](int i) {
        if (seen_[std::size_t(i)] == stamp_) return;
        seen_[std::size_t(i)] = stamp_;
        if (meet(q, items_[std::size_t(i)].box)) out.push_back(items_[std::size_t(i)].index);
    };
    for (int i : large_) consider(i);
    int x0, y0, x1, y1;
    // large_ must be empty here, since its finds are already in `out` and would need merging by
    // the sort below.
    if (large_.empty() && cellRange(q, x0, y0, x1, y1) && x0 == x1 && y0 == y1) {
        // One cell (most queries): each item stands in it once, already in ascending order.
        const std::size_t c = std::size_t(y0) * std::size_t(cols_) + std::size_t(x0);
        for (int k = cellStart_[c]; k < cellStart_[c + 1]; ++k) {
            const Item& it = items_[std::size_t(cellItems_[std::size_t(k)])];
            if (meet(q, it.box)) out.push_back(it.index);
        }
        return;
    }
    if (!finiteBox(q)) {
        // A query box without finite bounds: test everything.
        for (std::size_t i = 0; i < items_.size(); ++i) consider(int(i));
    } else if (cellRange(q, x0, y0, x1, y1)) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const std::size_t c = std::size_t(y) * std::size_t(cols_) + std::size_t(x);
                for (int k = cellStart_[c]; k < cellStart_[c + 1]; ++k) consider(cellItems_[std::size_t(k)]);
            }
    }
    std::sort(out.begin(), out.end());
}

}  // namespace orb
