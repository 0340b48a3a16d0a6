// SPDX-License-Identifier: GPL-3.0-or-later
#include "functions/CurvePalette.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace drovan {

namespace {

// Picks the pen colour of a new function so that its curves stand out from the background.
// paletteFor ranks these colours and their darker shades by contrastRatio, and newFunctionPen
// takes the first one that is neither close to the axes' colour nor in use. The order of this
// table is the order of preference.
constexpr Rgb OkabeIto[] = {
    {230, 159, 0},   // orange
    {86, 180, 233},  // sky blue
    {0, 158, 115},   // bluish green
    {240, 228, 66},  // yellow
    {213, 94, 0},    // vermillion
    {204, 121, 167}, // reddish purple
    {0, 114, 178},   // blue
    {255, 255, 255}, // white
    {0, 0, 0},       // black
};

constexpr double MinimumContrast = 3;

// Undoes the sRGB transfer curve, giving linear light from 0 to 1; values up to 10 fall on its
// straight part.
double channel(std::uint8_t value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double relativeLuminance(Rgb c) {
    return 0.2126 * channel(c.red) + 0.7152 * channel(c.green) + 0.0722 * channel(c.blue);
}

Rgb darker(Rgb c) {
    // The product is computed as int, so it does not wrap at 255: 230 gives 12650 / 100 = 126.
    const auto scaled = [](std::uint8_t v) { return static_cast<std::uint8_t>(v * 55 / 100); };
    return {scaled(c.red), scaled(c.green), scaled(c.blue)};
}

bool closeColours(Rgb a, Rgb b) {
    const int dr = a.red - b.red;
    const int dg = a.green - b.green;
    const int db = a.blue - b.blue;
    // Compares squared distances, which avoids a root. Black and (40, 40, 40) give 4800, below
    // 6400, and are close; black and (50, 50, 50) give 7500 and are not.
    return dr * dr + dg * dg + db * db < 80 * 80;
}

} // namespace

double contrastRatio(Rgb a, Rgb b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Palette paletteFor(Rgb background) {
    std::vector<Rgb> candidates(std::begin(OkabeIto), std::end(OkabeIto));
    for (const Rgb& c : OkabeIto)
        if (c != Rgb{0, 0, 0} && c != Rgb{255, 255, 255}) candidates.push_back(darker(c));
    Palette palette{};
    std::size_t count = 0;
    std::vector<Rgb> rest;
    for (const Rgb& c : candidates) {
        if (count < PaletteSize && contrastRatio(c, background) >= MinimumContrast)
            palette[count++] = c;
        else
            rest.push_back(c);
    }
    // Only used when fewer than eight colours passed; a stable sort leaves equal contrasts in
    // table order.
    std::stable_sort(rest.begin(), rest.end(), [&](Rgb a, Rgb b) {
        return contrastRatio(a, background) > contrastRatio(b, background);
    });
    for (std::size_t i = 0; count < PaletteSize && i < rest.size(); ++i)
        if (std::find(palette.begin(), palette.begin() + static_cast<std::ptrdiff_t>(count), rest[i]) ==
            palette.begin() + static_cast<std::ptrdiff_t>(count))
            palette[count++] = rest[i];
    return palette;
}

Pen newFunctionPen(const FunctionList& functions, Rgb background, Rgb axes) {
    const Pen templatePen = functions.empty() ? makeTemplate().pen : functions[0].pen;
    // A template pen that differs in any way from the built-in one is taken whole, without looking
    // at the palette.
    if (templatePen != makeTemplate().pen) return templatePen;
    const Palette palette = paletteFor(background);
    Pen pen = templatePen;
    for (const Rgb& colour : palette) {
        // A curve in nearly the axes' colour would pass for an axis.
        bool used = closeColours(colour, axes);
        // Starts at 1 because entry 0 is the template, whose colour does not count as used.
        for (int i = 1; i < functions.count() && !used; ++i)
            used = functions[i].pen.colour == colour;
        if (!used) {
            pen.colour = colour;
            return pen;
        }
    }
    // With 10 entries, 9 % 8 picks colour 1. The max keeps an empty list from turning -1 into a
    // huge index.
    pen.colour = palette[static_cast<std::size_t>(std::max(functions.count() - 1, 0)) % PaletteSize];
    return pen;
}

} // namespace drovan
