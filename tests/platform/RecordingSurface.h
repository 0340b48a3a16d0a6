// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DrawingSurface.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace drovan::testing {

/// A drawing surface that paints nothing and records every call in order, with the pen and
/// raster operation in force, so that tests can check exact pixels and call sequences.
/// pixel() answers what setPixel stored, black elsewhere.
class RecordingSurface final : public DrawingSurface {
  public:
    enum class Kind { SetPen, SetBrush, SetRasterOp, MoveTo, LineTo, Rectangle, SetPixel };

    struct Call {
        Kind kind = Kind::MoveTo;
        /// MoveTo, LineTo and SetPixel: the point; Rectangle: left and top.
        int x = 0;
        int y = 0;
        /// Rectangle only.
        int right = 0;
        int bottom = 0;
        /// The pen, brush and raster operation in force after the call.
        Pen pen;
        Brush brush;
        RasterOp op = RasterOp::Copy;
        /// SetPixel only.
        Rgb colour;
    };

    /// What one lineTo painted: from the current position to its end point.
    struct Segment {
        int fromX = 0;
        int fromY = 0;
        int toX = 0;
        int toY = 0;
        Pen pen;
        RasterOp op = RasterOp::Copy;
        friend bool operator==(const Segment&, const Segment&) = default;
        friend std::ostream& operator<<(std::ostream& out, const Segment& s) {
            return out << "(" << s.fromX << "," << s.fromY << ")->(" << s.toX << "," << s.toY << ")"
                       << (s.op == RasterOp::Xor ? " xor" : "");
        }
    };

    explicit RecordingSurface(int width = 800, int height = 600) : m_width(width), m_height(height) {}

    int width() const override { return m_width; }
    int height() const override { return m_height; }

    void setPen(const Pen& pen) override {
        m_pen = pen;
        record(Kind::SetPen);
    }
    Pen pen() const override { return m_pen; }
    void setBrush(const Brush& brush) override {
        m_brush = brush;
        record(Kind::SetBrush);
    }
    void setRasterOp(RasterOp op) override {
        m_op = op;
        record(Kind::SetRasterOp);
    }
    RasterOp rasterOp() const override { return m_op; }

    void moveTo(int x, int y) override {
        m_x = x;
        m_y = y;
        record(Kind::MoveTo, x, y);
    }
    void lineTo(int x, int y) override {
        m_segments.push_back({m_x, m_y, x, y, m_pen, m_op});
        m_x = x;
        m_y = y;
        record(Kind::LineTo, x, y);
    }
    void rectangle(int left, int top, int right, int bottom) override {
        Call& call = record(Kind::Rectangle, left, top);
        call.right = right;
        call.bottom = bottom;
    }
    Rgb pixel(int x, int y) const override {
        const auto it = m_pixels.find({x, y});
        return it == m_pixels.end() ? Rgb{} : it->second;
    }
    void setPixel(int x, int y, Rgb colour) override {
        m_pixels[{x, y}] = colour;
        record(Kind::SetPixel, x, y).colour = colour;
    }

    /// What one drawText wrote (recorded instead of its pixels).
    struct Text {
        int x = 0;
        int y = 0;
        std::string text;
        Rgb colour;
    };
    void drawText(int x, int y, std::string_view text) override {
        m_texts.push_back({x, y, std::string(text), m_pen.colour});
    }
    const std::vector<Text>& texts() const { return m_texts; }

    const std::vector<Call>& calls() const { return m_calls; }
    const std::vector<Segment>& segments() const { return m_segments; }
    std::size_t count(Kind kind) const {
        return static_cast<std::size_t>(
            std::count_if(m_calls.begin(), m_calls.end(), [kind](const Call& c) { return c.kind == kind; }));
    }
    /// The current position, where the next lineTo starts.
    std::pair<int, int> position() const { return {m_x, m_y}; }
    /// Forgets the recorded calls and segments; the pen, brush, operation, position and
    /// pixels stay.
    void clearRecord() {
        m_calls.clear();
        m_segments.clear();
    }

  private:
    Call& record(Kind kind, int x = 0, int y = 0) {
        Call call;
        call.kind = kind;
        call.x = x;
        call.y = y;
        call.pen = m_pen;
        call.brush = m_brush;
        call.op = m_op;
        m_calls.push_back(call);
        return m_calls.back();
    }

    int m_width;
    int m_height;
    Pen m_pen;
    Brush m_brush;
    RasterOp m_op = RasterOp::Copy;
    int m_x = 0;
    int m_y = 0;
    std::vector<Call> m_calls;
    std::vector<Segment> m_segments;
    std::map<std::pair<int, int>, Rgb> m_pixels;
    std::vector<Text> m_texts;
};

} // namespace drovan::testing
