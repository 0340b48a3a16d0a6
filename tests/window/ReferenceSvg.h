// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/image/PainterCanvas.h"
#include "window/PlotWindow.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

#include <optional>
#include <string>

namespace drovan::testing {

/// The SVG of the window's plot area as QSvgGenerator writes it with every point of every
/// polyline, through its own text stream: what "Export as SVG" wrote before it wrote the
/// points itself, and must still write byte for byte.
inline std::optional<std::string> referenceSvg(PlotWindow& window) {
    const int left = PANEL_WIDTH;
    const int top = STATUS_HEIGHT;
    const int width = window.clientWidth - PANEL_WIDTH;
    const int height = window.clientHeight - STATUS_HEIGHT;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(width, height));
    generator.setViewBox(QRect(0, 0, width, height));
    generator.setResolution(96);
    generator.setTitle(QStringLiteral("Drovan"));
    QPainter painter;
    if (!painter.begin(&generator)) return std::nullopt;
    painter.translate(-left, -top);
    painter.setClipRect(QRectF(left, top, width, height));
    {
        PainterCanvas canvas(painter, 1);
        window.drawSmoothPictureOn(canvas, true);
    }
    if (!painter.end()) return std::nullopt;
    return buffer.data().toStdString();
}

} // namespace drovan::testing
