/*
 * Places rectangles by keeping a list of free areas, which may overlap one another. After each
 * placement pack splits the free areas it touches and drops those lying inside others, so the list
 * holds only the largest ones left. packSmallest runs pack on one candidate bin after another
 * until a bin holds everything.
 */
#include "tools/assets/RectPacker.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace assets {

namespace {
bool contains(const PixelRect& a, const PixelRect& b) {
    return b.x >= a.x && b.y >= a.y && b.x + b.w <= a.x + a.w && b.y + b.h <= a.y + a.h;
}
bool intersects(const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
}  // namespace

std::optional<std::vector<PixelRect>> RectPacker::pack(const std::vector<PackSize>& sizes, int binW, int binH,
                                                       int padding) {
    // The free area leaves out only the left and top border, as each size is widened by its own
    // gap to the right and below. With a bin 64 wide and padding 2 it is 62 wide, so a size of 60
    // fits exactly and keeps 2 pixels at the right.
    std::vector<PixelRect> free{{padding, padding, binW - padding, binH - padding}};
    std::vector<PixelRect> placed(sizes.size());
    // Larger first; ties by original index keep the result stable.
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        int ma = std::max(sizes[a].w, sizes[a].h), mb = std::max(sizes[b].w, sizes[b].h);
        if (ma != mb) return ma > mb;
        return sizes[a].w * sizes[a].h > sizes[b].w * sizes[b].h;
    });
    for (size_t idx : order) {
        int w = sizes[idx].w + padding, h = sizes[idx].h + padding;
        int bestShort = INT_MAX, bestLong = INT_MAX;
        PixelRect best{};
        bool found = false;
        for (const PixelRect& f : free) {
            if (w > f.w || h > f.h) continue;
            int s = std::min(f.w - w, f.h - h), l = std::max(f.w - w, f.h - h);
            // Smallest short leftover wins, then smallest long one, then the topmost and leftmost
            // place. A 10 x 10 piece leaves 2 and 40 in a 12 x 50 area but 5 and 5 in a 15 x 15
            // one, so it goes into the first.
            if (s < bestShort || (s == bestShort && l < bestLong) ||
                (s == bestShort && l == bestLong && (f.y < best.y || (f.y == best.y && f.x < best.x)))) {
                bestShort = s;
                bestLong = l;
                best = {f.x, f.y, w, h};
                found = true;
            }
        }
        if (!found) return std::nullopt;
        placed[idx] = {best.x, best.y, sizes[idx].w, sizes[idx].h};
        // Split every free rectangle the new one overlaps.
        std::vector<PixelRect> next;
        for (const PixelRect& f : free) {
            if (!intersects(f, best)) {
                next.push_back(f);
                continue;
            }
            // Up to four strips remain, each keeping the full height or width of f. They overlap
            // at the corners on purpose, so a later large piece can still use the whole strip.
            if (best.x > f.x) next.push_back({f.x, f.y, best.x - f.x, f.h});
            if (best.x + best.w < f.x + f.w) next.push_back({best.x + best.w, f.y, f.x + f.w - best.x - best.w, f.h});
            if (best.y > f.y) next.push_back({f.x, f.y, f.w, best.y - f.y});
            if (best.y + best.h < f.y + f.h) next.push_back({f.x, best.y + best.h, f.w, f.y + f.h - best.y - best.h});
        }
        // Drop free rectangles held inside another.
        free.clear();
        for (size_t i = 0; i < next.size(); ++i) {
            bool inside = false;
            for (size_t j = 0; j < next.size() && !inside; ++j) {
                if (i == j) continue;
                // Equal rectangles contain each other; the index test keeps the first of them,
                // where otherwise all would go.
                if (contains(next[j], next[i]) && !(contains(next[i], next[j]) && j > i)) inside = true;
            }
            if (!inside) free.push_back(next[i]);
        }
    }
    return placed;
}

std::optional<std::pair<PackSize, std::vector<PixelRect>>> RectPacker::packSmallest(const std::vector<PackSize>& sizes,
                                                                                    int maxSide, int padding) {
    std::vector<PackSize> bins;
    for (int w = 64; w <= maxSide; w *= 2)
        for (int h = 64; h <= maxSide; h *= 2) bins.push_back({w, h});
    std::stable_sort(bins.begin(), bins.end(), [](const PackSize& a, const PackSize& b) {
        if (a.w * a.h != b.w * b.h) return a.w * a.h < b.w * b.h;
        return a.w > b.w;
    });
    // A cheap lower bound on the area, gaps included. Passing it does not mean the sizes fit; pack
    // decides that.
    long long need = 0;
    for (const PackSize& s : sizes) need += static_cast<long long>(s.w + padding) * (s.h + padding);
    for (const PackSize& bin : bins) {
        if (static_cast<long long>(bin.w) * bin.h < need) continue;
        if (auto placed = pack(sizes, bin.w, bin.h, padding)) return std::make_pair(bin, std::move(*placed));
    }
    return std::nullopt;
}

}  // namespace assets
