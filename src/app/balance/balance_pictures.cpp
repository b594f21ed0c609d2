// The balance report's pictures: a map a level with the bot's routes, a chart of margins.
#include <algorithm>
#include <cmath>

#include "app/balance/balance_report.h"
#include "app/balance/raster.h"

namespace iron::app {

namespace {

/// Ten colours told apart easily, for seeds on the maps and vehicles on the charts.
const Rgb kPalette[] = {{31, 119, 180},  {255, 127, 14}, {44, 160, 44},   {214, 39, 40},
                        {148, 103, 189}, {140, 86, 75},  {227, 119, 194}, {90, 90, 90},
                        {188, 189, 34},  {23, 190, 207}};
// These colours keep one meaning throughout the pictures, while kPalette colours stand for a seed
// on the maps and a vehicle on the charts.
constexpr Rgb kInk{20, 20, 20};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kEnemy{150, 20, 20};
constexpr Rgb kZone{20, 150, 60};
constexpr Rgb kLoss{230, 0, 0};

// The index wraps, so no value of i reads past the palette: entry 10 has the colour of entry 0,
// and an eleventh seed or vehicle shares the colour of the first.
Rgb paletteColour(size_t i) {
    return kPalette[i % (sizeof kPalette / sizeof kPalette[0])];
}

// The fill of the map square and the fill of its blocked cells.
struct Ground {
    Rgb open, solid;
};

// The modes follow environmentName: 2 is industrial and 3 is snow. Desert, mode 1, takes the
// default colours, as does a number outside 1 to 3.
Ground groundOf(int32_t mode) {
    switch (mode) {
        case 2:
            return {{178, 178, 170}, {105, 105, 110}};
        case 3:
            return {{236, 240, 245}, {170, 182, 196}};
        default:
            return {{226, 208, 160}, {160, 132, 92}};
    }
}

/// World metres on the map's square of pixels, seen from above with +Z up.
struct MapView {
    // A length and a position convert differently: metres() scales only, while x() and y() also
    // shift by the corner. The extent is a divisor and must not be zero.
    float left, top, side;  // pixels
    float origin, extent;   // metres: the square's corner (x and z) and its side
    // With left 20, side 720, origin -150 and extent 300, world x 0 lands at 20 + 150 / 300 * 720
    // = 380.
    float x(float wx) const { return left + (wx - origin) / extent * side; }
    // Pixel rows grow downwards while +Z points up, hence the 1 minus. With top 56 and the same
    // view, z 150 lands at 56 and z -150 at 776.
    float y(float wz) const { return top + (1 - (wz - origin) / extent) * side; }
    float metres(float m) const { return m / extent * side; }
};

void drawScenery(Raster& r, const MapView& v, const SceneryMap& map, Ground ground) {
    if (map.size <= 0) return;
    // A map of 300 cells of one metre on 720 pixels gives 2.4 pixels a cell, so the corners are
    // kept as fractions.
    const float cellPixels = v.metres(map.cell);
    for (int z = 0; z < map.size; ++z)
        for (int x = 0; x < map.size; ++x) {
            if (!map.at(x, z)) continue;
            const float wx = map.origin + float(x) * map.cell,
                        wz = map.origin + float(z) * map.cell;
            // The box starts at its upper left corner. As the picture has +Z up, the upper edge
            // belongs to the cell's far side, wz + map.cell, not to wz.
            const float px = v.x(wx), py = v.y(wz + map.cell);
            r.box(px, py, px + cellPixels, py + cellPixels, ground.solid);
            // The outline: the sides that face open ground.
            if (!map.at(x - 1, z)) r.box(px, py, px + 1, py + cellPixels, kInk);
            // At the borders these tests ask for column or row -1 and map.size, so at() has to
            // answer for cells outside the grid.
            if (!map.at(x + 1, z))
                r.box(px + cellPixels - 1, py, px + cellPixels, py + cellPixels, kInk);
            // The neighbour at z + 1 lies above on the picture, so its edge is drawn at py; the
            // one at z - 1 gets the lower edge.
            if (!map.at(x, z + 1)) r.box(px, py, px + cellPixels, py + 1, kInk);
            if (!map.at(x, z - 1))
                r.box(px, py + cellPixels - 1, px + cellPixels, py + cellPixels, kInk);
        }
}

// The size is half the width: the arms reach that far from the centre in both directions, so size
// 5 spans 10 pixels.
void cross(Raster& r, float x, float y, float size, Rgb colour, float thickness) {
    r.line(x - size, y - size, x + size, y + size, colour, thickness);
    r.line(x - size, y + size, x + size, y - size, colour, thickness);
}

// The name joins `written` after the file is on disk, and without the folder, so the list never
// holds a picture that failed.
bool save(const Raster& r, const std::string& dir, const std::string& name,
          std::vector<std::string>& written, std::string& error) {
    if (!r.savePng(dir + "/" + name)) {
        error = "cannot write " + dir + "/" + name;
        return false;
    }
    written.push_back(name);
    return true;
}

bool mapPicture(const std::string& dir, const BalanceMatrix& matrix,
                const std::vector<BalanceResult>& results, const RasterFont& font, int32_t mode,
                int32_t level, std::vector<std::string>& written, std::string& error) {
    // The pointers refer into `results`, which must stay unchanged while the picture is drawn.
    std::vector<const BalanceResult*> runs;
    const BalanceResult* mapped = nullptr;
    for (const BalanceResult& r : results) {
        if (r.job.mode != mode || r.job.level != level) continue;
        // This test stands before the idle one because an idle run may be the one that carries the
        // scenery. The first run with a map wins.
        if (r.scenery.size > 0 && !mapped) mapped = &r;
        if (!r.job.idle) runs.push_back(&r);
    }
    const Ground ground = groundOf(mode);
    constexpr int kSide = 720, kMargin = 20, kTitle = 56, kLegend = 64;
    Raster r(kSide + 2 * kMargin, kTitle + kSide + kLegend, {250, 250, 250});
    // Without a mapped run the view falls back to 300 metres centred on the origin, so routes and
    // marks still have a scale.
    MapView view{kMargin, kTitle, kSide, -150, 300};
    if (mapped) {
        view.origin = mapped->scenery.origin;
        // The view follows the map that was handed back, so a change of cell or extent in the runs
        // needs no change here.
        view.extent = float(mapped->scenery.size) * mapped->scenery.cell;
    }
    r.box(view.left, view.top, view.left + view.side, view.top + view.side, ground.open);
    if (mapped) drawScenery(r, view, mapped->scenery, ground);
    r.frame(view.left - 1, view.top - 1, view.left + view.side + 1, view.top + view.side + 1, kInk);

    // The zone and the enemy starts come from one run: the mapped one, else the first of the
    // bot's. With neither, the picture has just its ground, titles and legend.
    const BalanceResult* any = mapped ? mapped : runs.empty() ? nullptr : runs.front();
    if (any && any->track.zone) {
        const Vec3 z = *any->track.zone;
        r.disc(view.x(z.x), view.y(z.z), view.metres(8), kZone, 0.35f);
        r.ring(view.x(z.x), view.y(z.z), view.metres(8), kZone, 3);
        // The label on the side with room for it.
        const float labelWidth = font.measure("save zone", 14);
        const float right = view.x(z.x) + view.metres(8) + 4;
        // The label goes right of the ring unless its end would reach the edge of the square; then
        // it is placed left by its own width and the same gap of 4 pixels.
        const float labelX = right + labelWidth < view.left + view.side
                                 ? right
                                 : view.x(z.x) - view.metres(8) - 4 - labelWidth;
        r.text(font, labelX, view.y(z.z) + 5, "save zone", 14, kZone);
    }
    if (any)
        for (const Vec3& e : any->track.enemyStarts) {
            // Drawing order is stacking order: the starts lie over the scenery and under the
            // routes, kills and losses that follow.
            const float x = view.x(e.x), y = view.y(e.z);
            r.box(x - 5, y - 5, x + 5, y + 5, kEnemy);
            r.frame(x - 5, y - 5, x + 5, y + 5, kInk);
        }
    // Routes coloured by seed; kills and losses over them.
    auto seedColour = [&](int32_t seed) {
        // A seed missing from the matrix gives the index one past the end, which paletteColour
        // still wraps to a valid colour.
        auto at = std::find(matrix.seeds.begin(), matrix.seeds.end(), seed);
        return paletteColour(size_t(at - matrix.seeds.begin()));
    };
    for (const BalanceResult* run : runs) {
        const auto& route = run->track.route;
        // Segments join a point to the one before, so a route of no points or one point draws
        // nothing.
        for (size_t i = 1; i < route.size(); ++i)
            r.line(view.x(route[i - 1].x), view.y(route[i - 1].z), view.x(route[i].x),
                   view.y(route[i].z), seedColour(run->job.seed), 2, 0.85f);
    }
    for (const BalanceResult* run : runs)
        for (const Vec3& k : run->track.kills) {
            // The wider white cross goes first and leaves a light rim around the coloured one,
            // which would otherwise vanish on a route of the same seed.
            cross(r, view.x(k.x), view.y(k.z), 5, kWhite, 4);
            cross(r, view.x(k.x), view.y(k.z), 5, seedColour(run->job.seed), 2);
        }
    for (const BalanceResult* run : runs) {
        // An empty outcome means no battle end came back, so there is no position to mark. Any
        // other outcome but a win is drawn as a loss.
        if (run->end.outcome.empty() || run->end.outcome == "win") continue;
        const float x = view.x(run->end.position.x), y = view.y(run->end.position.z);
        // The dark ring is wider than the red one over it and shows as a border on both sides.
        r.ring(x, y, 10, kInk, 4);
        r.ring(x, y, 10, kLoss, 2);
        cross(r, x, y, 6, kLoss, 3);
    }

    std::string vehicles;
    for (int32_t v : matrix.vehicles)
        vehicles += (vehicles.empty() ? "" : ", ") + std::to_string(v);
    r.text(font, kMargin, 26, environmentTitle(mode) + " level " + std::to_string(level), 22, kInk);
    r.text(font, kMargin, 46,
           std::string("the bot's routes in ") + (matrix.robot ? "robot" : "tank") +
               " form, vehicles " + vehicles + ", by seed",
           14, {80, 80, 80});
    // Legend: seeds, then the marks.
    float x = kMargin;
    // The first legend row is at 56 + 720 + 26 = 802, the second 24 pixels lower at 826, inside
    // the picture's height of 840.
    const float y = float(kTitle + kSide) + 26;
    // The row stops after 20 seeds, though the routes of later seeds are still drawn. The order
    // matches seedColour, so both pick the same colour for a seed.
    for (size_t i = 0; i < matrix.seeds.size() && i < 20; ++i) {
        const std::string label = std::to_string(matrix.seeds[i]);
        r.line(x, y - 5, x + 16, y - 5, paletteColour(i), 3);
        r.text(font, x + 20, y, label, 13, kInk);
        // The step is the room of the line and label plus a gap, measured because a seed may have
        // several digits.
        x += 26 + font.measure(label, 13) + 8;
    }
    const float y2 = y + 24;
    r.box(kMargin, y2 - 11, kMargin + 10, y2 - 1, kEnemy);
    r.text(font, kMargin + 16, y2, "enemy at the start", 13, kInk);
    cross(r, kMargin + 160, y2 - 6, 5, kInk, 2);
    r.text(font, kMargin + 172, y2, "enemy destroyed", 13, kInk);
    r.ring(kMargin + 310, y2 - 6, 7, kLoss, 2);
    r.text(font, kMargin + 322, y2, "where a battle was lost", 13, kInk);
    r.ring(kMargin + 500, y2 - 6, 7, kZone, 3);
    r.text(font, kMargin + 512, y2, "save zone", 13, kInk);
    // For desert level 3 this is map-desert-3.png. writeReportFiles builds the same name for its
    // link, so the two must change together.
    return save(r, dir, "map-" + environmentName(mode) + "-" + std::to_string(level) + ".png",
                written, error);
}

bool marginChart(const std::string& dir, const BalanceMatrix& matrix,
                 const std::vector<BalanceResult>& results, const RasterFont& font, int32_t mode,
                 std::vector<std::string>& written, std::string& error) {
    // The cells come from the same function as the report's table, so the chart and the table
    // agree on medians and flags.
    const auto cells = summarise(matrix, results, mode);
    float top = 60;
    for (const auto& row : cells)
        for (const CellSummary& c : row)
            if (c.margin) top = std::max(top, *c.margin);
    // The axis ends on a multiple of 30 s and at 60 s or more: a best margin of 95 s gives 120,
    // which also keeps the divisor in py above zero.
    top = std::ceil(top / 30) * 30;
    constexpr float kW = 720, kH = 420, kLeft = 70, kRight = 150, kTop = 50, kBottom = 50;
    Raster r(int(kW), int(kH), {250, 250, 250});
    const float plotW = kW - kLeft - kRight, plotH = kH - kTop - kBottom;
    const size_t n = matrix.levels.size();
    auto px = [&](size_t li) {
        constexpr float kInset = 40;  // the first and last level stand off the axes
        // A single level sits in the middle, since n - 1 would divide by zero. With three levels
        // the points are at 110, 320 and 530.
        return n <= 1 ? kLeft + plotW / 2
                      : kLeft + kInset + (plotW - 2 * kInset) * float(li) / float(n - 1);
    };
    // No time left lies on the lower axis at 370 and the top value at 50.
    auto py = [&](float seconds) { return kTop + plotH * (1 - seconds / top); };
    // The line at `top` itself is included: a top of 120 gives five lines, from 0 to 120.
    for (float s = 0; s <= top + 0.01f; s += 30) {
        r.line(kLeft, py(s), kLeft + plotW, py(s), {215, 215, 215}, 1);
        const std::string label = clockText(s);
        r.text(font, kLeft - 10 - font.measure(label, 13), py(s) + 5, label, 13, kInk);
    }
    for (size_t li = 0; li < n; ++li) {
        const std::string label = "level " + std::to_string(matrix.levels[li]);
        r.text(font, px(li) - font.measure(label, 13) / 2, kTop + plotH + 22, label, 13, kInk);
    }
    r.line(kLeft, kTop, kLeft, kTop + plotH, kInk, 1);
    r.line(kLeft, kTop + plotH, kLeft + plotW, kTop + plotH, kInk, 1);
    for (size_t vi = 0; vi < matrix.vehicles.size(); ++vi) {
        const Rgb colour = paletteColour(vi);
        // The last point drawn for this vehicle; empty at its first level, so no line starts from
        // nowhere.
        std::optional<std::pair<float, float>> last;
        for (size_t li = 0; li < n; ++li) {
            const CellSummary& c = cells[li][vi];
            if (!c.margin) {
                // Never won: a cross on the axis.
                if (c.runs > 0) cross(r, px(li), py(0), 6, colour, 3);
                // The line breaks at a level without a win: wins on levels 1 and 3 but not on 2
                // are not joined.
                last.reset();
                continue;
            }
            const float x = px(li), y = py(*c.margin);
            if (last) r.line(last->first, last->second, x, y, colour, 3);
            last = {x, y};
        }
        // The points come in a second pass so that they lie over this vehicle's line segments.
        for (size_t li = 0; li < n; ++li) {
            const CellSummary& c = cells[li][vi];
            if (!c.margin) continue;
            r.disc(px(li), py(*c.margin), 5, colour);
            if (c.flagged) r.ring(px(li), py(*c.margin), 9, kLoss, 2);
        }
        // Rows follow the vehicle's index, 22 pixels apart, in the right margin outside the plot.
        const float ly = kTop + 20 + 22 * float(vi);
        r.line(kW - kRight + 20, ly - 5, kW - kRight + 44, ly - 5, colour, 3);
        r.text(font, kW - kRight + 50, ly, "vehicle " + std::to_string(matrix.vehicles[vi]), 13,
               kInk);
    }
    // One row below the last vehicle plus 10 pixels, so the position moves with the number of
    // vehicles.
    const float ly = kTop + 20 + 22 * float(matrix.vehicles.size()) + 10;
    r.ring(kW - kRight + 32, ly - 5, 8, kLoss, 2);
    r.text(font, kW - kRight + 50, ly, "flagged", 13, kInk);
    r.text(font, kLeft, 30,
           environmentTitle(mode) + ": median time left at a win, by level (" +
               (matrix.robot ? "robot" : "tank") + " form)",
           18, kInk);
    // The report links to this name too, as margins-desert.png for desert.
    return save(r, dir, "margins-" + environmentName(mode) + ".png", written, error);
}

}  // namespace

// Stops at the first picture that cannot be written. Files saved until then stay on disk and in
// `written`, and `error` names the one that failed.
bool writePictures(const std::string& dir, const BalanceMatrix& matrix,
                   const std::vector<BalanceResult>& results, const RasterFont& font,
                   std::vector<std::string>& written, std::string& error) {
    for (int32_t mode : matrix.modes) {
        for (int32_t level : matrix.levels)
            if (!mapPicture(dir, matrix, results, font, mode, level, written, error)) return false;
        if (!marginChart(dir, matrix, results, font, mode, written, error)) return false;
    }
    return true;
}

}  // namespace iron::app
