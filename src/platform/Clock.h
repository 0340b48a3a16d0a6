// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>

namespace drovan {

/// A monotonic clock in milliseconds, by which long actions pace what they show; tests give
/// one that advances as they say.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual std::int64_t milliseconds() = 0;
};

class SteadyClock final : public Clock {
  public:
    std::int64_t milliseconds() override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

/// The clock of a window nobody watches (drovan-cli): time never passes, so long operations
/// never show themselves and a script's output does not depend on how fast it ran.
class StillClock final : public Clock {
  public:
    std::int64_t milliseconds() override { return 0; }
};

} // namespace drovan
