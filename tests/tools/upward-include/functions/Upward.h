// SPDX-License-Identifier: GPL-3.0-or-later
// A function definition that reaches up into the window core: the layering check refuses it.
#pragma once

#include "window/PlotWindow.h"
