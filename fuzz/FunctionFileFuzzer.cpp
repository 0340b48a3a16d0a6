// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary bytes as a function file. Whatever is accepted must write back to a file
// that reads again to the same bytes, so an accepted state is one the program can keep.
#include "files/FunctionFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

drovan::PlotView viewOf(const drovan::FunctionFileContents& contents) {
    drovan::PlotView view;
    view.amplitudeX = contents.amplitudeX;
    view.amplitudeY = contents.amplitudeY;
    view.centreX = contents.centreX;
    view.centreY = contents.centreY;
    view.axesX = contents.axesX;
    view.axesY = contents.axesY;
    view.scaleX = contents.scaleX;
    view.scaleY = contents.scaleY;
    view.backgroundBrush.colour = contents.background;
    view.axesPen = contents.axesPen;
    return view;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    drovan::VariableCells cells;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto contents = drovan::readFunctionFile(bytes, cells);
    if (!contents) return 0;
    const auto written = drovan::writeFunctionFile(viewOf(*contents), contents->functions);
    if (!written) std::abort();
    const auto again = drovan::readFunctionFile(*written, cells);
    if (!again) std::abort();
    const auto rewritten = drovan::writeFunctionFile(viewOf(*again), again->functions);
    if (!rewritten || *rewritten != *written) std::abort();
    return 0;
}
