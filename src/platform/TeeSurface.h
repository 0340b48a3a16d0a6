// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DrawingSurface.h"

namespace drovan {

/// Draws on two surfaces at once: a surface of pixels (which answers what is read back) and
/// a smooth one, each as it takes a polyline; the window keeps its exact image and its smooth
/// picture up to date together.
class TeeSurface final : public DrawingSurface {
  public:
    TeeSurface(DrawingSurface& pixels, DrawingSurface& smooth) : m_pixels(pixels), m_smooth(smooth) {}

    int width() const override { return m_pixels.width(); }
    int height() const override { return m_pixels.height(); }
    void setPen(const Pen& pen) override {
        m_pixels.setPen(pen);
        m_smooth.setPen(pen);
    }
    Pen pen() const override { return m_pixels.pen(); }
    void setBrush(const Brush& brush) override {
        m_pixels.setBrush(brush);
        m_smooth.setBrush(brush);
    }
    void setRasterOp(RasterOp op) override {
        m_pixels.setRasterOp(op);
        m_smooth.setRasterOp(op);
    }
    RasterOp rasterOp() const override { return m_pixels.rasterOp(); }
    void moveTo(int x, int y) override {
        m_pixels.moveTo(x, y);
        m_smooth.moveTo(x, y);
    }
    void lineTo(int x, int y) override {
        m_pixels.lineTo(x, y);
        m_smooth.lineTo(x, y);
    }
    bool smooth() const override { return true; }
    void smoothTo(double x, double y, bool line, const PathStep& pixel) override {
        m_pixels.smoothTo(x, y, line, pixel);
        m_smooth.smoothTo(x, y, line, pixel);
    }
    void rectangle(int left, int top, int right, int bottom) override {
        m_pixels.rectangle(left, top, right, bottom);
        m_smooth.rectangle(left, top, right, bottom);
    }
    Rgb pixel(int x, int y) const override { return m_pixels.pixel(x, y); }
    void setPixel(int x, int y, Rgb colour) override {
        m_pixels.setPixel(x, y, colour);
        m_smooth.setPixel(x, y, colour);
    }
    void fillRow(int x, int y, int count, Rgb colour) override {
        m_pixels.fillRow(x, y, count, colour);
        m_smooth.fillRow(x, y, count, colour);
    }

  private:
    DrawingSurface& m_pixels;
    DrawingSurface& m_smooth;
};

} // namespace drovan
