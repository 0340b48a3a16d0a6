// SPDX-License-Identifier: GPL-3.0-or-later
#include "expr/Parameters.h"

#include "expr/Parser.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace drovan {
namespace {

// Decides which names, values and ranges a formula parameter may have, and keeps the accepted ones
// in a table of cells that formula trees read. A new name is tested against the parser's function
// names, the variables, the constants and the parameters already held, and the first failing test
// gives the reason. assign asks problem first and writes only after an empty answer. settings and
// restore carry values and ranges out and back by position.
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Names the parser reads before it looks for a parameter, with why a name that is one or
// begins with one is refused.
struct ReadName {
    std::string_view name;
    const char* is;
    const char* beginsWith;
};

constexpr ReadName constants[] = {
    {"pi", text::ParameterIsPi, text::ParameterBeginsWithPi},
    {"inf", text::ParameterIsUndefined, text::ParameterBeginsWithUndefined},
};

// Kept by hand: a new text with a %1 has to be added here, or parameterReasonsWithName leaves it
// out.
constexpr const char* reasonsWithName[] = {
    text::ParameterNameTooLong, text::ParameterIsFunction,          text::ParameterBeginsWithFunction,
    text::ParameterIsVariable,  text::ParameterBeginsWithVariable,  text::ParameterIsPi,
    text::ParameterIsUndefined, text::ParameterBeginsWithParameter, text::ParameterBeginsName,
};

} // namespace

std::string filledText(std::string_view text, std::string_view name) {
    std::string filled(text);
    // Replaces the first %1 only; a text without one comes back unchanged.
    if (const std::size_t at = filled.find("%1"); at != std::string::npos) filled.replace(at, 2, name);
    return filled;
}

std::span<const char* const> parameterReasonsWithName() {
    return reasonsWithName;
}

std::span<const Variable* const> formulaVariableNames() {
    // Static, so the returned pointers stay valid. The cells are null: these serve for comparing
    // names, not for evaluation.
    static const Variable x{"x"}, y{"y"}, r{"r"}, a{"a"}, t{"t"};
    static const Variable* const names[] = {&x, &y, &r, &a, &t};
    return names;
}

std::string parameterNameProblem(std::string_view name, std::span<const Variable* const> variables,
                                 std::span<const Variable* const> parameters) {
    if (name.empty()) return text::ParameterWithoutName;
    if (name.size() > MaxParameterNameLength)
        return filledText(text::ParameterNameTooLong, std::to_string(MaxParameterNameLength));
    // Tested before the letters check, which would also refuse # but with a less exact reason.
    if (name.find('#') != std::string_view::npos) return text::ParameterRootOperator;
    if (!std::all_of(name.begin(), name.end(), isLetter)) return text::ParameterNotLetters;
    if (name.find('E') != std::string_view::npos) return text::ParameterExponentOperator;
    // "sinus" gives length 3, so the reason names "sin"; for "sin" the length is the whole name.
    if (const std::size_t length = functionNameLength(name, 0)) {
        const std::string_view function = name.substr(0, length);
        return filledText(
            length == name.size() ? text::ParameterIsFunction : text::ParameterBeginsWithFunction, function);
    }
    for (const Variable* v : variables) {
        // Every name starts with an empty one, so an unnamed variable would otherwise refuse them
        // all.
        if (v->name.empty() || !name.starts_with(v->name)) continue;
        return filledText(name == v->name ? text::ParameterIsVariable : text::ParameterBeginsWithVariable,
                          v->name);
    }
    // The parser takes these spellings only as a whole piece of text, so "Pix" passes this test
    // while "pix" fails the next.
    if (name == "PI" || name == "Pi") return filledText(text::ParameterIsPi, name);
    for (const ReadName& constant : constants) {
        if (!name.starts_with(constant.name)) continue;
        return name == constant.name ? filledText(constant.is, name) : std::string(constant.beginsWith);
    }
    // The standard reading takes a lone e for Euler's number, and reads ex as e*x.
    if (name == "e") return text::ParameterIsEuler;
    if (name[0] == 'e') return text::ParameterBeginsWithEuler;
    // Both directions count: beside "kb", neither "kbc" nor "k" is accepted.
    for (const Variable* p : parameters) {
        if (name.starts_with(p->name)) return filledText(text::ParameterBeginsWithParameter, p->name);
        if (std::string_view(p->name).starts_with(name))
            return filledText(text::ParameterBeginsName, p->name);
    }
    return {};
}

std::string parameterValueProblem(long double value, const ParameterRange& range) {
    // Also keeps out UndefinedValue, which is infinity.
    if (!std::isfinite(value)) return text::ParameterValueNotNumber;
    if (!std::isfinite(range.from) || !std::isfinite(range.to) || !(range.from < range.to))
        return text::ParameterRangeRefused;
    if (!std::isfinite(range.step) || !(range.step > 0) || range.step > range.to - range.from)
        return text::ParameterStepRefused;
    return {};
}

const Parameter* ParameterTable::find(std::string_view name) const {
    for (const Parameter& p : m_parameters)
        if (p.variable.name == name) return &p;
    return nullptr;
}

Parameter* ParameterTable::find(std::string_view name) {
    return const_cast<Parameter*>(std::as_const(*this).find(name));
}

std::vector<ParameterTable::Setting> ParameterTable::settings() const {
    std::vector<Setting> all;
    all.reserve(m_parameters.size());
    for (const Parameter& p : m_parameters)
        all.push_back({p.value, p.range});
    return all;
}

// Writes into the existing elements, so the cell addresses held by trees stay valid.
void ParameterTable::restore(const std::vector<Setting>& settings) {
    for (std::size_t i = 0; i < settings.size() && i < m_parameters.size(); ++i) {
        m_parameters[i].value = settings[i].value;
        m_parameters[i].range = settings[i].range;
    }
}

// A given range wins, then the known parameter's own, which is not widened. A new parameter with
// value 25 gets -10 to 25.
ParameterRange ParameterTable::rangeFor(const Parameter* known, long double value,
                                        std::optional<ParameterRange> range) const {
    if (range) return *range;
    if (known) return known->range;
    ParameterRange wide;
    wide.from = std::min(wide.from, value);
    wide.to = std::max(wide.to, value);
    return wide;
}

std::string ParameterTable::problem(std::string_view name, long double value,
                                    std::optional<ParameterRange> range) const {
    const Parameter* known = find(name);
    // A known name skips the name test, which would refuse it for beginning with itself.
    if (!known) {
        if (std::string problem = parameterNameProblem(name, formulaVariableNames(), m_variables);
            !problem.empty())
            return problem;
    }
    return parameterValueProblem(value, rangeFor(known, value, range));
}

std::string ParameterTable::assign(std::string_view name, long double value,
                                   std::optional<ParameterRange> range) {
    if (std::string refused = problem(name, value, range); !refused.empty()) return refused;
    Parameter* parameter = find(name);
    // Taken before the new element exists; afterwards its default range would pass for a known one
    // and not be widened.
    const ParameterRange kept = rangeFor(parameter, value, range);
    if (!parameter) {
        // Growing a deque at its end moves no element, so the pointers to value and variable
        // stored here survive later additions.
        parameter = &m_parameters.emplace_back();
        parameter->variable = Variable{std::string(name), &parameter->value};
        m_variables.push_back(&parameter->variable);
    }
    parameter->value = value;
    parameter->range = kept;
    return {};
}

} // namespace drovan
