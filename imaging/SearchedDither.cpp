#include "imaging/SearchedDither.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "imaging/CellBlur.h"
#include "imaging/Diffusion.h"
#include "imaging/HoldColors.h"
#include "imaging/SearchKernel.h"

namespace imaging {

namespace {

constexpr std::size_t Mixes = palette::EntryCount;
constexpr int Span = 2 * BlurReach + 1;
// Below this a change is rounding, not a gain (the errors are summed over
// the 768 cells): the search stops.
constexpr float LeastGain = 1e-5f;
// The mixes of a cell the estimate picks for exact evaluation: in the cheap
// passes, and when the start places a cell (the estimate is rougher there,
// the change from the cell's average to a mix being larger).
constexpr std::size_t Picked = 8;
constexpr std::size_t PlacePicked = 16;
// A bound on the passes of each kind; a search ends in about eight.
constexpr int MostPasses = 40;
// In a held search a change must gain this part of the hold: one cell's
// change spreads over its footprint, each blurred cell moving by a part of
// what a change of its own would. Half the hold keeps every cell of a still
// photograph with noise of +-3 levels (HoldColorsTest).
constexpr float HeldGain = 0.5f;
// How much further than the frame's own search the held cells may be.
constexpr double HeldSlack = 1.04;

inline float seenDistance(Lms seen, Oklab want) {
    return imaging::seenDistance(seen.l, seen.m, seen.s, want.lightness, want.a, want.b);
}

// The share of a cell in its blurred neighbours, by offset -reach..reach
// along an axis, for every position on it.
template <int Size>
std::array<std::array<float, Span>, Size> sharesAlong() {
    std::array<std::array<float, Span>, Size> shares{};
    for (int at = 0; at < Size; ++at)
        for (int d = -BlurReach; d <= BlurReach; ++d)
            if (at + d >= 0 && at + d < Size) shares[std::size_t(at)][std::size_t(d + BlurReach)] = blurShare(at + d, at, Size);
    return shares;
}

// The constant tables: the shares along both axes, and the matrix from LMS
// roots to OKLab (its columns) with its Gram matrix, for the estimate.
struct Tables {
    std::array<std::array<float, Span>, zx::Columns> x = sharesAlong<zx::Columns>();
    std::array<std::array<float, Span>, zx::Rows> y = sharesAlong<zx::Rows>();
    std::array<Oklab, 3> column{oklabFromLmsRoots({1, 0, 0}), oklabFromLmsRoots({0, 1, 0}), oklabFromLmsRoots({0, 0, 1})};
    std::array<std::array<float, 3>, 3> gram{};
    Tables() {
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t j = 0; j < 3; ++j)
                gram[i][j] = column[i].lightness * column[j].lightness + column[i].a * column[j].a + column[i].b * column[j].b;
    }
    float share(int x, int y, int kx, int ky) const {
        const int ox = kx - x + BlurReach, oy = ky - y + BlurReach;
        if (ox < 0 || ox >= Span || oy < 0 || oy >= Span) return 0;
        return this->x[std::size_t(x)][std::size_t(ox)] * this->y[std::size_t(y)][std::size_t(oy)];
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

float distance(Oklab x, Oklab y) { return std::sqrt(distanceSquared(x, y)); }

// A box of cells around (x, y), `reach` each way, cut to the grid.
struct Box {
    int x0, y0, x1, y1;
};
Box around(int x, int y, int reach) {
    return {std::max(0, x - reach), std::max(0, y - reach), std::min(zx::Columns - 1, x + reach), std::min(zx::Rows - 1, y + reach)};
}

// The state of a search: the cells chosen, and their blurred look in LMS
// and its distance from the blurred averages, cell by cell.
class BlurredSearch {
public:
    // From `start`, or without one from the cells' own averages, each then
    // given the mix that serves the blurred look best in serpentine order,
    // the cells not yet given one showing their averages: a start nearer
    // than diffusion's.
    BlurredSearch(const CellAverages& cells, const MixColors& mixes, int padIndex, float strength, const CellIndices* start)
        : blurred_(std::clamp(strength, 0.0f, 1.0f)), own_(1 - blurred_) {
        for (std::size_t m = 0; m < Mixes; ++m) {
            mixLms_[m] = lmsFromLinear(mixes.linear[m]);
            mixOklab_[m] = mixes.oklab[m];
        }
        const CellColors wanted = blurCells(cells.linear);
        CellColors shown{};
        for (std::size_t k = 0; k < zx::CellCount; ++k) {
            fixed_[k] = cells.coverage[k] <= 0;
            chosen_[k] = static_cast<std::uint8_t>(fixed_[k] ? padIndex : start ? (*start)[k] : 0);
            placed_[k] = fixed_[k] || start;
            wanted_[k] = oklabFromLinear(wanted[k]);
            truth_[k] = oklabFromLinear(cells.linear[k]);
            shown[k] = placed_[k] ? mixes.linear[chosen_[k]] : cells.linear[k];
            current_[k] = lmsFromLinear(shown[k]);
        }
        const CellColors seen = blurCells(shown);
        for (std::size_t k = 0; k < zx::CellCount; ++k) setSeen(k, lmsFromLinear(seen[k]));
        for (int y = 0; y < zx::Rows; ++y)
            for (int i = 0; i < zx::Columns; ++i) {
                const int x = y % 2 ? zx::Columns - 1 - i : i;
                if (!placed_[zx::cellOffset(x, y)]) tryPicked<PlacePicked>(x, y, -1e30f);
            }
    }

    // Passes of cheap moves (the few mixes the estimate picks, exchanges
    // with neighbours) until none gains more than `least`, then passes over
    // all 72 mixes of every cell until no single change does.
    CellIndices run(float least) {
        passes([&](int x, int y) {
            const bool changed = tryPicked<Picked>(x, y, least);
            return swapAround(x, y, least) || changed;
        });
        passes([&](int x, int y) { return tryMixes(x, y, allMixes(), least); });
        return chosen_;
    }

private:
    static const std::array<std::uint8_t, Mixes>& allMixes() {
        static const std::array<std::uint8_t, Mixes> all = [] {
            std::array<std::uint8_t, Mixes> a{};
            for (std::size_t m = 0; m < Mixes; ++m) a[m] = static_cast<std::uint8_t>(m);
            return a;
        }();
        return all;
    }

    // Visits the cells in rows while any has had a cell near it changed
    // since it was last visited: a change moves the blurred cells up to
    // BlurReach away, so 2 * BlurReach + 1 covers every cell whose moves it
    // can have made better, an exchange's other cell too.
    template <typename Move>
    void passes(Move move) {
        constexpr int reach = 2 * BlurReach + 1;
        std::array<bool, zx::CellCount> due{};
        for (std::size_t k = 0; k < zx::CellCount; ++k) due[k] = !fixed_[k];
        for (int pass = 0; pass < MostPasses; ++pass) {
            bool changed = false;
            for (int y = 0; y < zx::Rows; ++y)
                for (int x = 0; x < zx::Columns; ++x) {
                    const std::size_t k = zx::cellOffset(x, y);
                    if (!due[k]) continue;
                    due[k] = false;
                    if (!move(x, y)) continue;
                    changed = true;
                    const Box box = around(x, y, reach);
                    for (int ky = box.y0; ky <= box.y1; ++ky)
                        for (int kx = box.x0; kx <= box.x1; ++kx) due[zx::cellOffset(kx, ky)] = !fixed_[zx::cellOffset(kx, ky)];
                }
            if (!changed) break;
        }
    }

    // A blurred cell's new look, its distance from what it should be, and
    // the terms of the estimate there (see tryPicked).
    void setSeen(std::size_t k, Lms lms) {
        const Tables& t = tables();
        seen_[k] = lms;
        const Lms roots{searchCubeRoot(lms.l), searchCubeRoot(lms.m), searchCubeRoot(lms.s)};
        const Oklab lab = oklabFromLmsRoots(roots);
        const Oklab miss{lab.lightness - wanted_[k].lightness, lab.a - wanted_[k].a, lab.b - wanted_[k].b};
        error_[k] = seenDistance(lms, wanted_[k]);
        const float u = 1 / std::max(error_[k], 0.002f);
        const std::array<float, 3> slope{1 / (3 * roots.l * roots.l + 1e-6f), 1 / (3 * roots.m * roots.m + 1e-6f),
                                         1 / (3 * roots.s * roots.s + 1e-6f)};
        for (std::size_t i = 0; i < 3; ++i) {
            const Oklab& column = t.column[i];
            slopeTerm_[k][i] = u * slope[i] * (column.lightness * miss.lightness + column.a * miss.a + column.b * miss.b);
            for (std::size_t j = 0; j < 3; ++j) curveTerm_[k][i][j] = 0.5f * u * slope[i] * slope[j] * t.gram[i][j];
        }
    }

    Lms change(std::size_t cell, std::size_t mix) const {
        const Lms& to = mixLms_[mix];
        const Lms& from = current_[cell];
        return {to.l - from.l, to.m - from.m, to.s - from.s};
    }

    // Gathers the cells of the box into a reach, with shares of (x, y) in
    // them less, lane by lane, those of the cell at the lane's offset
    // (none, or off the grid: a change of (x, y) alone); the error there
    // before, summed.
    template <std::size_t N>
    float gather(SearchReach<N>& reach, const Box& box, int x, int y, const std::array<const int*, N>& offsets) const {
        const Tables& t = tables();
        float before = 0;
        for (int ky = box.y0; ky <= box.y1; ++ky)
            for (int kx = box.x0; kx <= box.x1; ++kx) {
                const std::size_t k = zx::cellOffset(kx, ky), c = reach.count++;
                reach.l[c] = seen_[k].l, reach.m[c] = seen_[k].m, reach.s[c] = seen_[k].s;
                reach.wantL[c] = wanted_[k].lightness, reach.wantA[c] = wanted_[k].a, reach.wantB[c] = wanted_[k].b;
                const float mine = t.share(x, y, kx, ky);
                for (std::size_t i = 0; i < N; ++i) {
                    const bool other = offsets[i] && zx::insideGrid(x + offsets[i][0], y + offsets[i][1]);
                    reach.share[c][i] = other ? mine - t.share(x + offsets[i][0], y + offsets[i][1], kx, ky) : mine;
                }
                before += error_[k];
            }
        return before;
    }

    // The mixes of (x, y) an estimate puts first, evaluated exactly. The
    // estimate takes each blurred cell's distance d to second order in the
    // change: the cube roots by their tangent, and d + e by its bound
    // d + (2 d.e + |e|^2) / (2 |d|), so that the few mixes it puts first
    // are those most likely to gain.
    template <std::size_t Picked>
    bool tryPicked(int x, int y, float least) {
        const Tables& t = tables();
        const std::size_t cell = zx::cellOffset(x, y);
        std::array<float, 3> b{};
        std::array<std::array<float, 3>, 3> a{};
        const Box box = around(x, y, BlurReach);
        for (int ky = box.y0; ky <= box.y1; ++ky)
            for (int kx = box.x0; kx <= box.x1; ++kx) {
                const std::size_t k = zx::cellOffset(kx, ky);
                const float w = t.share(x, y, kx, ky);
                for (std::size_t i = 0; i < 3; ++i) {
                    b[i] += w * slopeTerm_[k][i];
                    for (std::size_t j = 0; j < 3; ++j) a[i][j] += w * w * curveTerm_[k][i][j];
                }
            }
        const std::size_t now = chosen_[cell];
        const float ownNow = placed_[cell] ? distance(mixOklab_[now], truth_[cell]) : 0;
        std::array<std::uint8_t, Picked> picked{};
        std::array<float, Picked> estimate{};
        estimate.fill(1e30f);
        for (std::size_t m = 0; m < Mixes; ++m) {
            if (m == now && placed_[cell]) continue;
            const Lms d = change(cell, m);
            const std::array<float, 3> v{d.l, d.m, d.s};
            float rise = 0;
            for (std::size_t i = 0; i < 3; ++i) rise += v[i] * (b[i] + a[i][0] * v[0] + a[i][1] * v[1] + a[i][2] * v[2]);
            rise *= blurred_;
            if (own_ > 0) rise += own_ * (distance(mixOklab_[m], truth_[cell]) - ownNow);
            if (rise >= estimate[Picked - 1]) continue;
            std::size_t at = Picked - 1;
            for (; at > 0 && estimate[at - 1] > rise; --at) estimate[at] = estimate[at - 1], picked[at] = picked[at - 1];
            estimate[at] = rise, picked[at] = static_cast<std::uint8_t>(m);
        }
        return tryMixes(x, y, picked, least);
    }

    // The cell (x, y) to the one of `mixes` that lowers the error most, if
    // by more than least (of equal gains the first).
    template <std::size_t N>
    bool tryMixes(int x, int y, const std::array<std::uint8_t, N>& mixes, float least) {
        const std::size_t cell = zx::cellOffset(x, y);
        SearchLanes<N> lanes;
        for (std::size_t i = 0; i < N; ++i) {
            const Lms d = change(cell, mixes[i]);
            lanes.l[i] = d.l, lanes.m[i] = d.m, lanes.s[i] = d.s;
        }
        SearchReach<N> reach;
        const float before = gather(reach, around(x, y, BlurReach), x, y, std::array<const int*, N>{});
        sumDistances(reach, lanes);
        const float ownNow = placed_[cell] ? distance(mixOklab_[chosen_[cell]], truth_[cell]) : 0;
        std::size_t best = N;
        float bestGain = least;
        for (std::size_t i = 0; i < N; ++i) {
            const float gain = blurred_ * (before - lanes.after[i]) + own_ * (ownNow - distance(mixOklab_[mixes[i]], truth_[cell]));
            if (gain > bestGain) best = i, bestGain = gain;
        }
        if (best == N) return false;
        move(x, y, mixes[best], x, y, mixes[best]);
        return true;
    }

    // The mixes of (x, y) and a neighbour exchanged, where that lowers the
    // error most. Four directions (the other four are the neighbours' own),
    // a lane each: an exchange moves each blurred cell by the difference of
    // the two cells' shares in it times the one change.
    bool swapAround(int x, int y, float least) {
        static constexpr int Directions[4][2] = {{1, 0}, {-1, 1}, {0, 1}, {1, 1}};
        const std::size_t cell = zx::cellOffset(x, y);
        SearchLanes<4> lanes;
        std::array<bool, 4> open{};
        std::array<std::size_t, 4> other{};
        for (std::size_t d = 0; d < 4; ++d) {
            const int nx = x + Directions[d][0], ny = y + Directions[d][1];
            if (!zx::insideGrid(nx, ny)) continue;
            other[d] = zx::cellOffset(nx, ny);
            open[d] = !fixed_[other[d]] && chosen_[other[d]] != chosen_[cell];
            if (!open[d]) continue;
            const Lms change = this->change(cell, chosen_[other[d]]);
            lanes.l[d] = change.l, lanes.m[d] = change.m, lanes.s[d] = change.s;
        }
        if (open == std::array<bool, 4>{}) return false;
        SearchReach<4> reach;
        const Box box{std::max(0, x - 1 - BlurReach), std::max(0, y - BlurReach), std::min(zx::Columns - 1, x + 1 + BlurReach),
                      std::min(zx::Rows - 1, y + 1 + BlurReach)};
        const float before = gather(reach, box, x, y, {Directions[0], Directions[1], Directions[2], Directions[3]});
        sumDistances(reach, lanes);
        std::size_t best = 4;
        float bestGain = least;
        for (std::size_t d = 0; d < 4; ++d) {
            if (!open[d]) continue;
            const std::size_t a = chosen_[cell], b = chosen_[other[d]];
            const float own = distance(mixOklab_[a], truth_[cell]) + distance(mixOklab_[b], truth_[other[d]]) -
                              distance(mixOklab_[b], truth_[cell]) - distance(mixOklab_[a], truth_[other[d]]);
            const float gain = blurred_ * (before - lanes.after[d]) + own_ * own;
            if (gain > bestGain) best = d, bestGain = gain;
        }
        if (best == 4) return false;
        move(x, y, chosen_[other[best]], x + Directions[best][0], y + Directions[best][1], chosen_[cell]);
        return true;
    }

    // Cells a and b to mixes ma and mb (a == b: the one change), the
    // blurred cells they reach brought up to date.
    void move(int xa, int ya, std::size_t ma, int xb, int yb, std::size_t mb) {
        const Tables& t = tables();
        const std::size_t a = zx::cellOffset(xa, ya), b = zx::cellOffset(xb, yb);
        const bool one = a == b;
        const Lms da = change(a, ma), db = one ? Lms{} : change(b, mb);
        const Box box{std::max(0, std::min(xa, xb) - BlurReach), std::max(0, std::min(ya, yb) - BlurReach),
                      std::min(zx::Columns - 1, std::max(xa, xb) + BlurReach), std::min(zx::Rows - 1, std::max(ya, yb) + BlurReach)};
        for (int ky = box.y0; ky <= box.y1; ++ky)
            for (int kx = box.x0; kx <= box.x1; ++kx) {
                const float wa = t.share(xa, ya, kx, ky), wb = one ? 0 : t.share(xb, yb, kx, ky);
                if (wa <= 0 && wb <= 0) continue;
                const std::size_t k = zx::cellOffset(kx, ky);
                setSeen(k, {seen_[k].l + wa * da.l + wb * db.l, seen_[k].m + wa * da.m + wb * db.m, seen_[k].s + wa * da.s + wb * db.s});
            }
        chosen_[a] = static_cast<std::uint8_t>(ma), chosen_[b] = static_cast<std::uint8_t>(mb);
        current_[a] = mixLms_[ma], current_[b] = mixLms_[mb];
        placed_[a] = placed_[b] = true;
    }

    float blurred_, own_;  // the weights of the blurred and the per-cell error
    CellIndices chosen_{};
    std::array<bool, zx::CellCount> fixed_{}, placed_{};
    std::array<Lms, zx::CellCount> current_{};  // what each cell shows: its mix, or before it has one its average
    std::array<Lms, Mixes> mixLms_{};
    std::array<Oklab, Mixes> mixOklab_{};
    std::array<Oklab, zx::CellCount> wanted_{}, truth_{};  // the averages blurred, and cell by cell
    std::array<Lms, zx::CellCount> seen_{};                // the mixes blurred
    std::array<float, zx::CellCount> error_{};             // |seen - wanted| in OKLab
    // The estimate's terms at each blurred cell: its distance's slope and
    // half its curvature, by LMS channel, per unit of distance.
    std::array<std::array<float, 3>, zx::CellCount> slopeTerm_{};
    std::array<std::array<std::array<float, 3>, 3>, zx::CellCount> curveTerm_{};
};

}  // namespace

double searchedError(const CellAverages& cells, const MixColors& mixes, const CellIndices& chosen, float strength) {
    CellColors shown{};
    for (std::size_t k = 0; k < zx::CellCount; ++k) shown[k] = mixes.linear[chosen[k]];
    const CellColors wanted = blurCells(cells.linear), seen = blurCells(shown);
    const double s = std::clamp(strength, 0.0f, 1.0f);
    double sum = 0;
    for (std::size_t k = 0; k < zx::CellCount; ++k) {
        if (s > 0) sum += s * std::sqrt(distanceSquared(oklabFromLinear(seen[k]), oklabFromLinear(wanted[k])));
        if (s < 1) sum += (1 - s) * std::sqrt(distanceSquared(mixes.oklab[chosen[k]], oklabFromLinear(cells.linear[k])));
    }
    return sum / zx::CellCount;
}

namespace {

CellIndices searchAfresh(const CellAverages& cells, const MixColors& mixes, int padIndex, float strength) {
    const CellIndices built = BlurredSearch(cells, mixes, padIndex, strength, nullptr).run(LeastGain);
    // Never further than diffusion: where it is, the search from diffusion.
    const CellIndices diffused = diffuseCells(cells, mixes, padIndex, strength, nearestChooser(mixes));
    if (searchedError(cells, mixes, built, strength) <= searchedError(cells, mixes, diffused, strength)) return built;
    const CellIndices fromDiffusion = BlurredSearch(cells, mixes, padIndex, strength, &diffused).run(LeastGain);
    return searchedError(cells, mixes, fromDiffusion, strength) < searchedError(cells, mixes, built, strength) ? fromDiffusion : built;
}

}  // namespace

CellIndices searchCells(const CellAverages& cells, const MixColors& mixes, int padIndex, float strength, HeldCells held) {
    if (strength <= 0) {  // the per-cell error alone
        const HeldChoice choice{&mixes, held};
        return matchCells(cells, padIndex, held.previous ? heldChooser(choice) : nearestChooser(mixes));
    }
    if (!held.previous) return searchAfresh(cells, mixes, padIndex, strength);
    const CellIndices own = held.own ? *held.own : searchAfresh(cells, mixes, padIndex, strength);
    const CellIndices kept =
        BlurredSearch(cells, mixes, padIndex, strength, held.previous).run(std::max(HeldGain * held.hold, LeastGain));
    return searchedError(cells, mixes, kept, strength) <= HeldSlack * searchedError(cells, mixes, own, strength) ? kept : own;
}

}  // namespace imaging
