// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/ExprNode.h"
#include "platform/Translatable.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace drovan {

/// The longest name a parameter may have.
inline constexpr std::size_t MaxParameterNameLength = 32;

/// Why a parameter's name, value or range is refused. A %1 stands for the name (or a
/// number), filled in by `filledText`; the desktop program shows such a text translated,
/// with the name as it is.
namespace text {
inline constexpr const char* ParameterWithoutName = DROVAN_TEXT("A parameter needs a name.");
inline constexpr const char* ParameterNameTooLong = DROVAN_TEXT("A parameter name has at most %1 letters.");
inline constexpr const char* ParameterRootOperator = DROVAN_TEXT("# is the root operator.");
inline constexpr const char* ParameterNotLetters = DROVAN_TEXT("A parameter name is made of letters only.");
inline constexpr const char* ParameterExponentOperator = DROVAN_TEXT("E is the exponent operator.");
inline constexpr const char* ParameterIsFunction = DROVAN_TEXT("%1 is a function name.");
inline constexpr const char* ParameterBeginsWithFunction =
    DROVAN_TEXT("The name begins with the function name %1, which is read first.");
inline constexpr const char* ParameterIsVariable = DROVAN_TEXT("%1 is a variable.");
inline constexpr const char* ParameterBeginsWithVariable =
    DROVAN_TEXT("The name begins with the variable %1, which is read first.");
inline constexpr const char* ParameterIsPi = DROVAN_TEXT("%1 is the constant pi.");
inline constexpr const char* ParameterIsUndefined = DROVAN_TEXT("%1 is the undefined constant.");
inline constexpr const char* ParameterBeginsWithPi =
    DROVAN_TEXT("The name begins with the constant pi, which is read first.");
inline constexpr const char* ParameterBeginsWithUndefined =
    DROVAN_TEXT("The name begins with the undefined constant, which is read first.");
inline constexpr const char* ParameterIsEuler = DROVAN_TEXT("e is Euler's number.");
inline constexpr const char* ParameterBeginsWithEuler =
    DROVAN_TEXT("The name begins with e, Euler's number in the standard reading.");
inline constexpr const char* ParameterBeginsWithParameter =
    DROVAN_TEXT("The name begins with the parameter %1.");
inline constexpr const char* ParameterBeginsName = DROVAN_TEXT("The parameter %1 begins with that name.");
inline constexpr const char* ParameterValueNotNumber = DROVAN_TEXT("A parameter's value is a number.");
inline constexpr const char* ParameterRangeRefused =
    DROVAN_TEXT("A parameter's range runs from a number to a larger one.");
inline constexpr const char* ParameterStepRefused =
    DROVAN_TEXT("A parameter's step is above 0 and at most its range.");
} // namespace text

/// The text with its %1 replaced by `name`.
std::string filledText(std::string_view text, std::string_view name);
/// The texts above that have a %1.
std::span<const char* const> parameterReasonsWithName();

/// Where a parameter's slider runs, and by how much one step moves it.
struct ParameterRange {
    long double from = -10;
    long double to = 10;
    long double step = 0.2L;
    bool operator==(const ParameterRange&) const = default;
};

/// A named value that formulas read as they read a variable: through its cell.
struct Parameter {
    long double value = 0;
    ParameterRange range;
    /// The name, and the cell (`value`) the trees that use the parameter read.
    Variable variable;
};

/// The parameters of a window: each name bound to a cell of its own. A parameter is never
/// removed, so the trees that read its cell stay valid as long as the table does; Open puts
/// new values into the cells of the names it already holds. Not copyable: trees hold
/// pointers into it.
class ParameterTable {
  public:
    ParameterTable() = default;
    ParameterTable(const ParameterTable&) = delete;
    ParameterTable& operator=(const ParameterTable&) = delete;

    /// The parameters in the order they were defined, as the parser takes them.
    std::span<const Variable* const> variables() const { return m_variables; }
    std::size_t size() const { return m_parameters.size(); }
    const Parameter& operator[](std::size_t i) const { return m_parameters[i]; }
    const Parameter* find(std::string_view name) const;
    Parameter* find(std::string_view name);

    /// Defines a parameter, or sets the value (and the range, when given) of the one of that
    /// name. Answers the reason of a refusal, or an empty text when done; a refusal changes
    /// nothing. A new parameter without a range gets the default one, widened to hold its value.
    std::string assign(std::string_view name, long double value, std::optional<ParameterRange> range = {});
    /// The value and range of a parameter, as the undo history keeps them.
    struct Setting {
        long double value;
        ParameterRange range;
        bool operator==(const Setting&) const = default;
    };
    /// Every parameter's setting, in the order defined.
    std::vector<Setting> settings() const;
    /// Gives the first settings.size() parameters those settings; a table only grows, so
    /// the parameters defined after the settings were taken keep theirs.
    void restore(const std::vector<Setting>& settings);

    /// What assign would answer, without changing anything.
    std::string problem(std::string_view name, long double value,
                        std::optional<ParameterRange> range = {}) const;

  private:
    // The range assign gives the parameter.
    ParameterRange rangeFor(const Parameter* known, long double value,
                            std::optional<ParameterRange> range) const;

    std::deque<Parameter> m_parameters;
    std::vector<const Variable*> m_variables;
};

/// The variables of every formula (x, y, r, a, t), by name and without cells: the names a
/// parameter's name is checked against.
std::span<const Variable* const> formulaVariableNames();

/// Why a name cannot be a new parameter beside the variables and the parameters already
/// defined, or an empty text when it can. A name is a word of letters that the parser would
/// never read as anything else, in either reading: it is no function name, variable or
/// constant and begins with none, holds no E (the exponent operator) and begins neither
/// with another parameter's name nor is the beginning of one. Such a name is only ever met
/// where no other name starts, so defining it changes the reading of no formula that does
/// not use it.
std::string parameterNameProblem(std::string_view name, std::span<const Variable* const> variables,
                                 std::span<const Variable* const> parameters);

/// Why a value or a range cannot be a parameter's, or an empty text.
std::string parameterValueProblem(long double value, const ParameterRange& range);

} // namespace drovan
