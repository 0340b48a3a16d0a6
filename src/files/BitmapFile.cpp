// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/BitmapFile.h"

#include "view/PlotView.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace drovan {

namespace {

// Turns the plot area of a drawing surface into a complete 8-bit BMP held in a string.
// encodeBitmap writes the headers, gets the colour table from buildPalette and then stores for
// each pixel the table index that nearestEntry finds. The surface is read twice, first to collect
// colours and then to write pixels, so it should stay unchanged in between: a colour seen only by
// the second pass gets the nearest entry instead of its own.
constexpr std::size_t HeaderBytes = 14 + 40;
constexpr std::size_t TableBytes = 256 * 4;
constexpr std::size_t PixelOffset = HeaderBytes + TableBytes;

// The 6 x 6 x 6 cube (levels 0, 51, ..., 255) and 40 greys between its six greys, so a
// picture of many colours still finds a near entry for every pixel and a fine grey ramp.
Palette fixedSpread() {
    Palette spread{};
    std::size_t n = 0;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                spread[n++] = Rgb{static_cast<std::uint8_t>(51 * r), static_cast<std::uint8_t>(51 * g),
                                  static_cast<std::uint8_t>(51 * b)};
    // round(255 i / 41) for i = 1..40 never lands on a multiple of 51.
    for (int i = 1; i <= 40; ++i) {
        // Adding 20 before dividing by 41 rounds to the nearest level: i = 1 gives 275 / 41 = 6
        // and i = 40 gives 10220 / 41 = 249, so the cube's black and white are not repeated.
        const auto level = static_cast<std::uint8_t>((255 * i + 20) / 41);
        spread[n++] = Rgb{level, level, level};
    }
    // 216 cube entries and 40 greys fill the 256 places exactly.
    return spread;
}

void put16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

} // namespace

Palette buildPalette(const DrawingSurface& surface, int left, int top, int width, int height) {
    std::vector<Rgb> colours;
    std::unordered_set<std::uint32_t> seen;
    bool tooMany = false;
    std::uint32_t last = 0;
    bool haveLast = false;
    std::vector<std::uint32_t> row(static_cast<std::size_t>(std::max(width, 0)));
    for (int y = top; y < top + height && !tooMany; ++y) {
        surface.readRow(left, y, width, row.data());
        for (const std::uint32_t c : row) {
            // Pictures are long runs of the background and of a few pens.
            if (haveLast && c == last) continue;
            last = c;
            haveLast = true;
            if (!seen.insert(c).second) continue;
            // The test follows the insert, so repeats never count and only a 257th distinct colour
            // gives up; a picture of exactly 256 still gets them all.
            if (colours.size() == 256) {
                tooMany = true;
                break;
            }
            colours.push_back(unpackedRgb(c));
        }
    }
    const Palette spread = fixedSpread();
    if (tooMany) return spread;

    Palette palette{};
    std::size_t n = 0;
    for (Rgb c : colours)
        palette[n++] = c;
    // The table always fills up, because each spread colour skipped here already has a place. With
    // three picture colours, two of them in the spread, 254 spread colours remain and the first
    // 253 are taken.
    for (Rgb c : spread) {
        if (n == palette.size()) break;
        if (seen.insert(packedRgb(c)).second) palette[n++] = c;
    }
    return palette;
}

int nearestEntry(const Palette& palette, Rgb colour) {
    int best = 0;
    long bestDistance = std::numeric_limits<long>::max();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const long dr = long{palette[i].red} - colour.red;
        const long dg = long{palette[i].green} - colour.green;
        const long db = long{palette[i].blue} - colour.blue;
        const long distance = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lowest index among equal distances.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
            if (distance == 0) break;
        }
    }
    return best;
}

std::string encodeBitmap(const DrawingSurface& backBuffer, int clientWidth, int clientHeight,
                         const std::function<void(int y)>& rowDone) {
    // A client area narrower than the panel gives a picture of width 0, not a negative width that
    // would wrap in size_t.
    const int right = std::max(clientWidth, PANEL_WIDTH);
    const std::size_t w = static_cast<std::size_t>(right - PANEL_WIDTH);
    const std::size_t h = static_cast<std::size_t>(std::max(clientHeight, 0));
    // BMP rows are padded to a multiple of four bytes: 5 pixels take 8 bytes.
    const std::size_t rowBytes = (w + 3) / 4 * 4;
    const std::size_t imageBytes = rowBytes * h;
    // The header's sizes are 32-bit; no screen comes near this.
    if (imageBytes > std::numeric_limits<std::uint32_t>::max() - PixelOffset) return {};

    std::string out;
    out.reserve(PixelOffset + imageBytes);
    out += "BM";
    put32(out, static_cast<std::uint32_t>(PixelOffset + imageBytes));
    put16(out, 0);
    put16(out, 0);
    put32(out, PixelOffset);
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(w));
    // A positive height tells readers that the bottom row comes first, which the pixel loop below
    // must match.
    put32(out, static_cast<std::uint32_t>(h));
    put16(out, 1);
    put16(out, 8);
    put32(out, 0);
    put32(out, static_cast<std::uint32_t>(imageBytes));
    // Both resolutions, then the colours used and the important ones; zero colours used means the
    // full 256 of an 8-bit picture.
    for (int i = 0; i < 4; ++i)
        put32(out, 0);

    const Palette palette =
        buildPalette(backBuffer, PANEL_WIDTH, 0, static_cast<int>(w), static_cast<int>(h));
    // BMP table entries are blue, green, red and a reserved zero byte.
    for (Rgb c : palette) {
        out.push_back(static_cast<char>(c.blue));
        out.push_back(static_cast<char>(c.green));
        out.push_back(static_cast<char>(c.red));
        out.push_back(0);
    }

    // A 1920 x 1080 picture is two million pixels but rarely more than a few dozen colours:
    // each distinct colour is matched once.
    std::unordered_map<std::uint32_t, char> indexOf;
    std::uint32_t last = 0;
    // Must be the index belonging to the starting value of last, since a first pixel of 0 takes it
    // without any lookup.
    char lastIndex = static_cast<char>(nearestEntry(palette, Rgb{}));
    std::vector<std::uint32_t> row(w);
    const std::size_t tableEnd = out.size();
    // The zero fill supplies the row padding, as the loop writes only w bytes of each row. The
    // pointer is taken afterwards because resizing may move the buffer.
    out.resize(tableEnd + imageBytes, '\0');
    char* rowOut = out.data() + tableEnd;
    for (int y = static_cast<int>(h) - 1; y >= 0; --y, rowOut += rowBytes) {
        backBuffer.readRow(PANEL_WIDTH, y, static_cast<int>(w), row.data());
        for (std::size_t x = 0; x < w; ++x) {
            const std::uint32_t c = row[x];
            if (c != last) {
                last = c;
                const auto [entry, added] = indexOf.try_emplace(c, char{});
                // Indices above 127 may turn negative in a char, but the byte stored is the same.
                if (added) entry->second = static_cast<char>(nearestEntry(palette, unpackedRgb(c)));
                lastIndex = entry->second;
            }
            rowOut[x] = lastIndex;
        }
        if (rowDone) rowDone(y);
    }
    return out;
}

} // namespace drovan
