// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace drovan::cli {

/// Exit statuses shared by every subcommand.
inline constexpr int ExitSuccess = 0;
inline constexpr int ExitFailure = 1;
inline constexpr int ExitUsage = 2;

/// A command line that cannot be run: reported as one "drovan-cli: ..." line on standard
/// error, with nothing on standard output, and exit status 2.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// The whole text as strtold reads it, so "inf", "-inf" and "nan" are numbers; nothing when
/// the text is empty or a character is left over.
std::optional<long double> readWholeNumber(std::string_view text);
/// The longest prefix of the text that forms a number, as strtold reads it; nothing when no
/// prefix does. "2.5x" is 2.5.
std::optional<long double> readNumberPrefix(std::string_view text);

/// A number as every subcommand prints it: "%.18Lg", and UndefinedValue as "undefined".
std::string formatValue(long double v);

/// The text before and after the first `separator`; nothing when it does not occur.
std::optional<std::pair<std::string_view, std::string_view>> splitAt(std::string_view text, char separator);

/// One argument of a subcommand, as the cursor classified it.
struct Argument {
    std::string_view text;
    /// True for "-..." before "--"; a lone "-" is an operand.
    bool isOption = false;
};

/// Walks the arguments of one subcommand. Options and operands may come in any order until
/// "--", after which every argument is an operand (a formula that begins with "-").
class ArgumentCursor {
  public:
    explicit ArgumentCursor(std::span<const std::string_view> args) : m_args(args) {}

    /// The next argument; nothing when all are taken. "--" itself is never returned.
    std::optional<Argument> next();
    /// The argument that follows `option`, taken as it stands (it may begin with "-").
    /// Throws UsageError when there is none.
    std::string_view valueOf(std::string_view option);

  private:
    std::span<const std::string_view> m_args;
    std::size_t m_position = 0;
    bool m_optionsEnded = false;
};

/// The longest part of a text that an error message quotes; a longer text is cut there and
/// marked with "...", so that a message stays one short line whatever it got.
inline constexpr std::size_t QuotedLength = 64;

/// The text between single quotes, as usage errors quote what they got.
std::string inQuotes(std::string_view text);

/// The one operand of a subcommand that takes no options: "COMMAND: missing WHAT" when there
/// is none, a usage error too for an option or a second operand.
std::string_view singleOperand(std::span<const std::string_view> args, std::string_view command,
                               std::string_view what);

} // namespace drovan::cli
