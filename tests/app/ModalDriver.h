// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace drovan::testing {

/// Acts on the next modal dialog once its event loop runs: call it just before the code that
/// opens the dialog. A dialog that the action leaves open is rejected, so a failing test ends.
inline void onNextModal(std::function<void(QDialog&)> act) {
    QTimer::singleShot(0, [act = std::move(act)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no modal dialog is showing";
            return;
        }
        act(*dialog);
        if (dialog->isVisible()) dialog->done(QDialog::Rejected);
    });
}

} // namespace drovan::testing
