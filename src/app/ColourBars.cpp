// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ColourBars.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>

namespace drovan {
namespace {
// Builds one row for each of red, green and blue, with a caption above a scroll bar and the bar's
// number beside it, and reads a colour back from the positions of the bars. The bars themselves
// hold the state. addColourBars returns them in the order red, green, blue, and colourOf relies on
// that order.
constexpr const char* AmountTexts[] = {QT_TRANSLATE_NOOP("drovan::ColourBars", "Amount of red :"),
                                       QT_TRANSLATE_NOOP("drovan::ColourBars", "Amount of green :"),
                                       QT_TRANSLATE_NOOP("drovan::ColourBars", "Amount of blue :")};
} // namespace

std::array<QScrollBar*, 3> addColourBars(int firstId, Rgb colour, QWidget* parent, QVBoxLayout* layout) {
    const int values[] = {colour.red, colour.green, colour.blue};
    std::array<QScrollBar*, 3> bars{};
    for (std::size_t i = 0; i < bars.size(); ++i) {
        layout->addWidget(
            new QLabel(QCoreApplication::translate("drovan::ColourBars", AmountTexts[i]), parent));
        auto* bar = new QScrollBar(Qt::Horizontal, parent);
        // With a firstId of 10 the bars are named 10, 11 and 12, and their number labels 10value,
        // 11value and 12value.
        bar->setObjectName(QString::number(firstId + static_cast<int>(i)));
        bar->setRange(0, 255);
        bar->setSingleStep(1);
        bar->setPageStep(16);
        bar->setValue(values[i]);
        bar->setMinimumWidth(96);
        bar->setFocusPolicy(Qt::StrongFocus);
        auto* value = new QLabel(QString::number(values[i]), parent);
        value->setObjectName(bar->objectName() + QStringLiteral("value"));
        // Room for "255" whatever the value, so that the bar does not move as it changes.
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("255")));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The label is the context object, so the connection ends when either the bar or the label
        // is destroyed.
        QObject::connect(bar, &QScrollBar::valueChanged, value, [value](int v) { value->setNum(v); });
        auto* row = new QHBoxLayout;
        row->addWidget(bar, 1);
        row->addWidget(value);
        layout->addLayout(row);
        bars[i] = bar;
    }
    return bars;
}

// The casts lose nothing as long as the bars keep the range of 0 to 255 that addColourBars gave
// them.
Rgb colourOf(const std::array<QScrollBar*, 3>& bars) {
    return {static_cast<std::uint8_t>(bars[0]->value()), static_cast<std::uint8_t>(bars[1]->value()),
            static_cast<std::uint8_t>(bars[2]->value())};
}

} // namespace drovan
