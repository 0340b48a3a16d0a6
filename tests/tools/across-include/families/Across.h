// SPDX-License-Identifier: GPL-3.0-or-later
// A family that reaches across into the searches: the layering check refuses it.
#pragma once

#include "searches/CrossingSearch.h"
