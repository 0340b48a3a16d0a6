// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/BitmapFile.h"

#include "platform/image/ImageSurface.h"
#include "view/PlotView.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace drovan {
namespace {

/// Pixels in a vector; drawing is not needed by the export.
class PixelSurface final : public DrawingSurface {
  public:
    // The pixels are stored row by row from the top, so pixel (x, y) has index y * width + x.
    // Without a fill colour they start as Rgb{}.
    PixelSurface(int width, int height, Rgb fill = {})
        : m_width(width), m_height(height),
          m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

    int width() const override { return m_width; }
    int height() const override { return m_height; }
    void setPen(const Pen& pen) override { m_pen = pen; }
    Pen pen() const override { return m_pen; }
    void setBrush(const Brush&) override {}
    void setRasterOp(RasterOp) override {}
    // Reports Copy whatever setRasterOp was given, since that setter does nothing here.
    RasterOp rasterOp() const override { return RasterOp::Copy; }
    void moveTo(int, int) override {}
    void lineTo(int, int) override {}
    void rectangle(int, int, int, int) override {}
    // A position outside the surface gives Rgb{} instead of reading past the vector. The
    // comparison with ImageSurface relies on this when the client area passed to the export is
    // larger than the picture.
    Rgb pixel(int x, int y) const override {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {};
        return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                        static_cast<std::size_t>(x)];
    }
    // Writes outside the surface are dropped, so a bad coordinate cannot wrap into a neighbouring
    // row of the vector.
    void setPixel(int x, int y, Rgb colour) override {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
        m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                 static_cast<std::size_t>(x)] = colour;
    }

  private:
    int m_width, m_height;
    std::vector<Rgb> m_pixels;
    Pen m_pen;
};

// Reads four bytes, lowest first: the loop starts at the highest byte and shifts it up as the
// others follow. The bytes 36 04 00 00 (hex) give 0x436 = 1078. The cast to unsigned char keeps a
// byte above 127 from being sign-extended over the others. The string must reach at least to at +
// 3, as nothing is checked here.
std::uint32_t u32At(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}
// The same byte order for a two-byte field; 01 02 (hex) gives 0x201 = 513.
std::uint32_t u16At(const std::string& b, std::size_t at) {
    return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}

/// The colour table and pixel rows of an encoded file, read back independently of the encoder.
struct DecodedBitmap {
    int width = 0, height = 0;
    // Indexed by the byte values of the pixels, so it needs all 256 entries even when the picture
    // has few colours.
    std::vector<Rgb> table;
    std::vector<std::vector<int>> rows; // top row first, as on the screen

    // Expects a complete file with 8 bits per pixel and a table of 256 entries. Sizes are not
    // checked, so a test that doubts them has to compare b.size() first.
    explicit DecodedBitmap(const std::string& b) {
        width = static_cast<int>(u32At(b, 18));
        height = static_cast<int>(u32At(b, 22));
        for (std::size_t i = 0; i < 256; ++i) {
            // The table follows the 14-byte file header and the 40-byte info header. An entry
            // holds blue, green, red and a zero byte, hence the reversed offsets below. The last
            // entry ends at 54 + 4 * 256 = 1078, where the pixels start.
            const std::size_t at = 54 + 4 * i;
            table.push_back(Rgb{static_cast<std::uint8_t>(b[at + 2]), static_cast<std::uint8_t>(b[at + 1]),
                                static_cast<std::uint8_t>(b[at])});
        }
        // Rows are padded to a multiple of four bytes: a width of 301 gives 304 / 4 * 4 = 304, and
        // 300 stays 300 because the division drops the remainder of 303.
        const std::size_t rowBytes = (static_cast<std::size_t>(width) + 3) / 4 * 4;
        rows.resize(static_cast<std::size_t>(height));
        for (int fileRow = 0; fileRow < height; ++fileRow) {
            // The file stores the bottom row first, so with a height of 3 file row 0 goes to
            // rows[2].
            std::vector<int>& row = rows[static_cast<std::size_t>(height - 1 - fileRow)];
            const std::size_t at = 1078 + static_cast<std::size_t>(fileRow) * rowBytes;
            // Stops at the width, so padding bytes do not turn up as pixels.
            for (int x = 0; x < width; ++x)
                row.push_back(static_cast<unsigned char>(b[at + static_cast<std::size_t>(x)]));
        }
    }
    // x counts from the left edge of the plot area, not of the client area: column 0 here is
    // column PANEL_WIDTH on the surface.
    Rgb colourAt(int x, int y) const {
        return table[static_cast<std::size_t>(
            rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)])];
    }
};

// A width of 301 leaves a remainder of 1 when divided by four, so the rows need three bytes of
// padding, the largest amount possible.
TEST(BitmapFile, HeaderAndPaddedRowsOfA301PixelPlotArea) {
    const int clientWidth = PANEL_WIDTH + 301, clientHeight = 3;
    PixelSurface surface(clientWidth, clientHeight, Rgb{0, 0, 0});
    // Colouring the top row alone makes the picture differ from its mirror image, so a wrong row
    // order shows.
    for (int x = PANEL_WIDTH; x < clientWidth; ++x)
        surface.setPixel(x, 0, Rgb{255, 255, 0});
    const std::string b = encodeBitmap(surface, clientWidth, clientHeight);

    // Three rows of 301 pixels plus 3 bytes of padding: 912 bytes, and 1990 for the whole file.
    const std::uint32_t imageBytes = 304 * 3;
    ASSERT_EQ(b.size(), 1078 + imageBytes);
    EXPECT_EQ(b.substr(0, 2), "BM");
    // Together with the two letters at offset 0 these fields cover the 54 header bytes without a
    // gap. The 1078 at offset 10 is where the pixels start, and the height at 22 is positive,
    // which means rows stored bottom first.
    const struct {
        std::size_t at;
        int bytes;
        std::uint32_t value;
    } fields[] = {
        {2, 4, 1078 + imageBytes},
        {6, 2, 0},
        {8, 2, 0},
        {10, 4, 1078},
        {14, 4, 40},
        {18, 4, 301},
        {22, 4, 3},
        {26, 2, 1},
        {28, 2, 8},
        {30, 4, 0},
        {34, 4, imageBytes},
        {38, 4, 0},
        {42, 4, 0},
        {46, 4, 0},
        {50, 4, 0},
    };
    for (const auto& f : fields)
        EXPECT_EQ(f.bytes == 4 ? u32At(b, f.at) : u16At(b, f.at), f.value) << "offset " << f.at;
    // The fourth byte of a table entry is reserved and has to be zero.
    for (std::size_t i = 0; i < 256; ++i)
        EXPECT_EQ(b[54 + 4 * i + 3], '\0') << "entry " << i;

    const DecodedBitmap image(b);
    // The padding sits in columns 301 to 303 of the file row.
    for (int fileRow = 0; fileRow < 3; ++fileRow)
        EXPECT_EQ(b.substr(1078 + 304 * static_cast<std::size_t>(fileRow) + 301, 3), std::string(3, '\0'));
    // Bottom-up: the yellow top row is the last row of the file.
    EXPECT_EQ(image.colourAt(0, 0), (Rgb{255, 255, 0}));
    EXPECT_EQ(image.colourAt(300, 2), (Rgb{0, 0, 0}));
    // Checked on the raw bytes as well, so that the row order does not rest on DecodedBitmap
    // alone: file row 2 starts at 1078 + 608 and must hold the yellow top row.
    EXPECT_EQ(image.table[static_cast<unsigned char>(b[1078 + 2 * 304])], (Rgb{255, 255, 0}));
    EXPECT_EQ(image.table[static_cast<unsigned char>(b[1078])], (Rgb{0, 0, 0}));
}

// A client area no wider than the panel is saved with width 0, not with a negative or wrapped one.
// The height is kept, but rows of width 0 take no bytes, so the file ends right after the colour
// table.
TEST(BitmapFile, NoPlotAreaGivesOnlyTheHeaderAndEmptyRows) {
    for (int clientWidth : {0, 100, PANEL_WIDTH}) {
        SCOPED_TRACE(clientWidth);
        PixelSurface surface(PANEL_WIDTH, 7, Rgb{10, 20, 30});
        std::vector<int> rows;
        const std::string b = encodeBitmap(surface, clientWidth, 7, [&rows](int y) { rows.push_back(y); });
        ASSERT_EQ(b.size(), 1078u);
        EXPECT_EQ(u32At(b, 2), 1078u);
        EXPECT_EQ(u32At(b, 18), 0u);
        EXPECT_EQ(u32At(b, 22), 7u);
        EXPECT_EQ(u32At(b, 34), 0u);
        // The callback still runs for all seven rows, from the bottom up, although there is
        // nothing to read in them.
        EXPECT_EQ(rows, (std::vector<int>{6, 5, 4, 3, 2, 1, 0}));
    }
}

TEST(BitmapFile, RowsAreReportedBottomFirstAfterTheyAreRead) {
    const int clientWidth = PANEL_WIDTH + 5, clientHeight = 4;
    PixelSurface surface(clientWidth, clientHeight);
    std::vector<int> rows;
    // The window paints each finished row grey; what is saved must be the picture before that.
    encodeBitmap(surface, clientWidth, clientHeight, [&](int y) {
        // The callback paints on the very surface that is being exported, so a row has to be read
        // completely before it is reported.
        rows.push_back(y);
        for (int x = 0; x < clientWidth; ++x)
            surface.setPixel(x, y, Rgb{128, 128, 128});
    });
    EXPECT_EQ(rows, (std::vector<int>{3, 2, 1, 0}));
}

// Six colours fit in the table, so the decoded picture must equal the surface pixel for pixel,
// without rounding to a near entry.
TEST(BitmapFile, FewColoursAreStoredExactlyAndThePanelIsLeftOut) {
    const int clientWidth = PANEL_WIDTH + 40, clientHeight = 30;
    PixelSurface surface(clientWidth, clientHeight, Rgb{0, 0, 0});
    const std::vector<Rgb> colours = {{0, 0, 0},       {255, 255, 0}, {1, 2, 3},
                                      {128, 128, 128}, {250, 7, 99},  {255, 255, 255}};
    // Since 7 leaves 1 when divided by 6, the index moves on by one colour per column, and a row
    // of 40 pixels shows all six colours. The row term shifts the pattern by three.
    for (int y = 0; y < clientHeight; ++y)
        for (int x = PANEL_WIDTH; x < clientWidth; ++x)
            surface.setPixel(x, y, colours[static_cast<std::size_t>(x * 7 + y * 3) % colours.size()]);
    // A colour that occurs in the panel alone. It would appear in the table if the scan for
    // colours began at column 0 instead of PANEL_WIDTH.
    for (int y = 0; y < clientHeight; ++y)
        surface.setPixel(3, y, Rgb{9, 9, 9});

    const DecodedBitmap image(encodeBitmap(surface, clientWidth, clientHeight));
    for (int y = 0; y < clientHeight; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(image.colourAt(x, y), surface.pixel(PANEL_WIDTH + x, y)) << x << "," << y;

    // Copied into tuples because a set needs an ordering.
    const std::set<std::tuple<int, int, int>> distinct = [&] {
        std::set<std::tuple<int, int, int>> s;
        for (Rgb c : image.table)
            s.insert({c.red, c.green, c.blue});
        return s;
    }();
    // The entries that the picture does not use are filled with further colours that differ from
    // the six and from each other, so no two entries are equal.
    EXPECT_EQ(distinct.size(), 256u);
    EXPECT_EQ(distinct.count({9, 9, 9}), 0u);
}

// The upper limit of the exact table: 16 x 16 pixels, no two alike. The largest components are 15
// * 16 + 3 = 243 and 15 * 16 + 5 = 245, so the casts lose nothing and create no duplicates.
TEST(BitmapFile, Exactly256ColoursAreAllKept) {
    const int clientWidth = PANEL_WIDTH + 16, clientHeight = 16;
    PixelSurface surface(clientWidth, clientHeight);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            surface.setPixel(
                PANEL_WIDTH + x, y,
                Rgb{static_cast<std::uint8_t>(x * 16 + 3), static_cast<std::uint8_t>(y * 16 + 5), 77});
    // Colours enter the table in the order they are met, left to right and top to bottom. Pixel
    // (2, 1) is {35, 21, 77} and must be entry 1 * 16 + 2 = 18.
    const Palette palette = buildPalette(surface, PANEL_WIDTH, 0, 16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(palette[static_cast<std::size_t>(y * 16 + x)], surface.pixel(PANEL_WIDTH + x, y))
                << "scan order";
    const DecodedBitmap image(encodeBitmap(surface, clientWidth, clientHeight));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(image.colourAt(x, y), surface.pixel(PANEL_WIDTH + x, y));
}

// A plain search through the whole table by squared distance, used as the reference for the
// encoder. The strict comparison keeps the lowest index among equally near entries, and -1 marks
// that nothing has been compared yet.
int bruteNearest(const std::vector<Rgb>& table, Rgb c) {
    int best = 0;
    long bestDistance = -1;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const long dr = table[i].red - c.red, dg = table[i].green - c.green, db = table[i].blue - c.blue;
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) best = static_cast<int>(i), bestDistance = d;
    }
    return best;
}

// Red and green alone give 64 * 64 = 4096 different colours, far above the 256 that could be
// stored exactly.
TEST(BitmapFile, ManyColoursUseTheFixedSpreadAndTheNearestEntry) {
    const int clientWidth = PANEL_WIDTH + 64, clientHeight = 64;
    PixelSurface surface(clientWidth, clientHeight);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            surface.setPixel(PANEL_WIDTH + x, y,
                             Rgb{static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4),
                                 static_cast<std::uint8_t>((x * y) & 0xFF)});
    const DecodedBitmap image(encodeBitmap(surface, clientWidth, clientHeight));

    // The spread: the 6 x 6 x 6 cube and greys, 256 different entries.
    std::set<std::tuple<int, int, int>> entries;
    for (Rgb c : image.table)
        entries.insert({c.red, c.green, c.blue});
    EXPECT_EQ(entries.size(), 256u);
    // Six levels per component, 0, 51, 102, 153, 204 and 255, make 216 entries.
    for (int r = 0; r < 256; r += 51)
        for (int g = 0; g < 256; g += 51)
            for (int b = 0; b < 256; b += 51)
                EXPECT_EQ(entries.count({r, g, b}), 1u);
    // Six of the greys lie on the diagonal of the cube. The other 40 fill the table: 216 + 40 =
    // 256.
    int greys = 0;
    for (Rgb c : image.table)
        greys += c.red == c.green && c.green == c.blue;
    EXPECT_EQ(greys, 46);
    // A picture with too many colours does not change the table.
    PixelSurface other(clientWidth, clientHeight);
    // Again 4096 colours, but quite different ones, with green fixed at 1. Equal tables then show
    // that the spread does not depend on the picture.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            other.setPixel(PANEL_WIDTH + x, y,
                           Rgb{static_cast<std::uint8_t>(x * 4), 1, static_cast<std::uint8_t>(y * 4)});
    EXPECT_EQ(buildPalette(other, PANEL_WIDTH, 0, 64, 64), buildPalette(surface, PANEL_WIDTH, 0, 64, 64));

    // Compares indices rather than colours, so the encoder must also settle ties as bruteNearest
    // does, in favour of the lower index.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(image.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)],
                      bruteNearest(image.table, surface.pixel(PANEL_WIDTH + x, y)))
                << x << "," << y;
}

// The export reads the image surface a row at a time; the same picture read pixel by pixel
// through the generic surface must give the same file, byte for byte, with few colours (exact
// table) and with many (fixed spread and nearest entries).
TEST(BitmapFile, RowReadingGivesTheFileOfPixelByPixelReading) {
    for (const int colourCount : {5, 300}) {
        SCOPED_TRACE(colourCount);
        const int clientWidth = PANEL_WIDTH + 203, clientHeight = 41;
        ImageSurface image(clientWidth, clientHeight);
        image.setBrush(Brush{{10, 20, 30}});
        image.rectangle(0, 0, clientWidth, clientHeight);
        // Seeding inside the loop gives both colour counts the same sequence of random numbers,
        // and repeated runs with one C library draw the same picture.
        std::srand(11);
        for (int n = 0; n < 60; ++n) {
            const int c = std::rand() % colourCount;
            image.setPen(Pen{{std::uint8_t(c * 37), std::uint8_t(c * 11), std::uint8_t(c)}, 1 + n % 3});
            image.moveTo(std::rand() % clientWidth, std::rand() % clientHeight);
            image.lineTo(std::rand() % clientWidth, std::rand() % clientHeight);
        }
        // Scattered single pixels on every third row and second column, so that neighbours within
        // a row often differ and a shifted or repeated pixel would show.
        for (int y = 0; y < clientHeight; y += 3)
            for (int x = PANEL_WIDTH; x < clientWidth; x += 2) {
                const int c = std::rand() % colourCount;
                image.setPixel(x, y, {std::uint8_t(c * 37), std::uint8_t(c * 11), std::uint8_t(c)});
            }
        // Has the same content as the image surface, including the panel, but can be read through
        // pixel() alone.
        PixelSurface pixels(clientWidth, clientHeight);
        for (int y = 0; y < clientHeight; ++y)
            for (int x = 0; x < clientWidth; ++x)
                pixels.setPixel(x, y, image.pixel(x, y));
        // A client area larger than the picture reads black beyond it, both ways.
        for (const auto& [w, h] :
             {std::pair{clientWidth, clientHeight}, std::pair{clientWidth + 9, clientHeight + 2}})
            EXPECT_EQ(encodeBitmap(image, w, h), encodeBitmap(pixels, w, h));
    }
}

// Sets up ties on purpose, because the result must not depend on how the search is organised. All
// entries not assigned below stay at the same grey, so entry 0 is the first of many equals.
TEST(BitmapFile, NearestEntryTakesTheFirstOfEqualDistances) {
    Palette palette{};
    palette.fill(Rgb{200, 200, 200});
    palette[2] = {2, 0, 0};
    palette[5] = {0, 0, 0};
    palette[9] = {10, 10, 10};
    palette[12] = {10, 10, 10};
    // {1, 0, 0} is at squared distance 1 from both entry 2 and entry 5, so 2 wins. {9, 11, 10} is
    // at 1 + 1 + 0 = 2 from entries 9 and 12, so 9 wins.
    const struct {
        Rgb colour;
        int expected;
    } cases[] = {
        {{1, 0, 0}, 2},                         // as near to entry 2 as to entry 5
        {{0, 0, 0}, 5},   {{10, 10, 10}, 9},    // entry 12 is the same colour
        {{9, 11, 10}, 9}, {{255, 255, 255}, 0}, // the 200-grey entries, first is 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(nearestEntry(palette, c.colour), c.expected);
}

} // namespace
} // namespace drovan
