// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/// Marks a text that the user reads (a caption, a message, a hint), written in English: the
/// translation tools collect every marked text, the desktop program shows it in the user's
/// language, and drovan-cli prints it as written. The text itself is unchanged.
#define DROVAN_TEXT(text) text
