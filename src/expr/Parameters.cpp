// SPDX-License-Identifier: GPL-3.0-or-later
#include "expr/Parameters.h"

#include "expr/Parser.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace drovan {
namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Names the parser reads before it looks for a parameter, with what they are.
struct ReadName {
    std::string_view name;
    std::string_view what;
};

constexpr ReadName constants[] = {
    {"pi", "the constant pi"},
    {"inf", "the undefined constant"},
};

} // namespace

std::span<const Variable* const> formulaVariableNames() {
    static const Variable x{"x"}, y{"y"}, r{"r"}, a{"a"}, t{"t"};
    static const Variable* const names[] = {&x, &y, &r, &a, &t};
    return names;
}

std::string parameterNameProblem(std::string_view name, std::span<const Variable* const> variables,
                                 std::span<const Variable* const> parameters) {
    if (name.empty()) return "A parameter needs a name.";
    if (name.size() > MaxParameterNameLength)
        return "A parameter name has at most " + std::to_string(MaxParameterNameLength) + " letters.";
    if (name.find('#') != std::string_view::npos) return "# is the root operator.";
    if (!std::all_of(name.begin(), name.end(), isLetter)) return "A parameter name is made of letters only.";
    if (name.find('E') != std::string_view::npos) return "E is the exponent operator.";
    if (const std::size_t length = functionNameLength(name, 0)) {
        const std::string_view function = name.substr(0, length);
        if (length == name.size()) return std::string(function) + " is a function name.";
        return "The name begins with the function name " + std::string(function) + ", which is read first.";
    }
    for (const Variable* v : variables) {
        if (v->name.empty() || !name.starts_with(v->name)) continue;
        if (name == v->name) return std::string(name) + " is a variable.";
        return "The name begins with the variable " + std::string(v->name) + ", which is read first.";
    }
    if (name == "PI" || name == "Pi") return std::string(name) + " is the constant pi.";
    for (const ReadName& constant : constants) {
        if (!name.starts_with(constant.name)) continue;
        if (name == constant.name) return std::string(name) + " is " + std::string(constant.what) + ".";
        return "The name begins with " + std::string(constant.what) + ", which is read first.";
    }
    // The standard reading takes a lone e for Euler's number, and reads ex as e*x.
    if (name == "e") return "e is Euler's number.";
    if (name[0] == 'e') return "The name begins with e, Euler's number in the standard reading.";
    for (const Variable* p : parameters) {
        if (name.starts_with(p->name))
            return "The name begins with the parameter " + std::string(p->name) + ".";
        if (std::string_view(p->name).starts_with(name))
            return "The parameter " + std::string(p->name) + " begins with that name.";
    }
    return {};
}

std::string parameterValueProblem(long double value, const ParameterRange& range) {
    if (!std::isfinite(value)) return "A parameter's value is a number.";
    if (!std::isfinite(range.from) || !std::isfinite(range.to) || !(range.from < range.to))
        return "A parameter's range runs from a number to a larger one.";
    if (!std::isfinite(range.step) || !(range.step > 0) || range.step > range.to - range.from)
        return "A parameter's step is above 0 and at most its range.";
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

void ParameterTable::restore(const std::vector<Setting>& settings) {
    for (std::size_t i = 0; i < settings.size() && i < m_parameters.size(); ++i) {
        m_parameters[i].value = settings[i].value;
        m_parameters[i].range = settings[i].range;
    }
}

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
    const ParameterRange kept = rangeFor(parameter, value, range);
    if (!parameter) {
        parameter = &m_parameters.emplace_back();
        parameter->variable = Variable{std::string(name), &parameter->value};
        m_variables.push_back(&parameter->variable);
    }
    parameter->value = value;
    parameter->range = kept;
    return {};
}

} // namespace drovan
