// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/ParameterSection.h"

#include "expr/Parser.h"
#include "expr/Printer.h"
#include "files/ExtensionBlock.h"

#include <array>
#include <limits>
#include <utility>

namespace drovan {
namespace {

// Stores the parameter table with the texts of the formulas that read it, and restores both in
// stages. readParameterSection checks a payload and returns plain contents without touching a list
// or table, parameterConflict tells whether those parameters can join a table, and
// applyParameterSection adds them and parses the formulas again. Names carry a 16-bit length and
// formula texts a 32-bit one, chosen by longText, so writer and reader must pass the same flag for
// each field.
void putText(PayloadWriter& out, std::string_view text, bool longText) {
    if (longText)
        out.u32(static_cast<std::uint32_t>(text.size()));
    else
        out.u16(static_cast<std::uint16_t>(text.size()));
    out.bytes.append(text);
}

// The length is checked against the bytes left before the string is allocated. A failure clears
// in.ok and returns an empty text, so callers can read several fields and test in.ok once.
std::string getText(PayloadReader& in, bool longText) {
    const std::size_t length = longText ? in.u32() : in.u16();
    if (!in.ok || length > in.left()) {
        in.ok = false;
        return {};
    }
    std::string text(length, '\0');
    for (char& c : text)
        c = static_cast<char>(in.byte());
    return text;
}

bool readsAny(const CompiledTree& tree, const ParameterTable& parameters) {
    if (!tree) return false;
    for (const Variable* p : parameters.variables())
        if (containsVariable(*tree, *p)) return true;
    return false;
}

// A missing tree is written as "Error", the word applyParameterSection turns into an error node
// without parsing.
std::string printed(const CompiledTree& tree) {
    return tree ? printExpression(*tree) : std::string("Error");
}

} // namespace

std::optional<std::string> parameterSection(const FunctionList& functions, const ParameterTable& parameters) {
    if (parameters.size() == 0) return std::nullopt;
    PayloadWriter out;
    out.u16(static_cast<std::uint16_t>(parameters.size()));
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const Parameter& p = parameters[i];
        putText(out, p.variable.name, false);
        out.real(p.value);
        out.real(p.range.from);
        out.real(p.range.to);
        out.real(p.range.step);
    }
    // The indices are collected first because their number is written ahead of the entries. One
    // tree that reads a parameter is enough to list a function, and all three of its texts are
    // then stored.
    std::vector<int> readers;
    for (int i = 0; i < functions.count() && i <= std::numeric_limits<std::uint16_t>::max(); ++i) {
        const FunctionDef& f = functions[i];
        if (readsAny(f.expression, parameters) || readsAny(f.derivative1, parameters) ||
            readsAny(f.derivative2, parameters))
            readers.push_back(i);
    }
    out.u16(static_cast<std::uint16_t>(readers.size()));
    for (const int i : readers) {
        const FunctionDef& f = functions[i];
        out.u16(static_cast<std::uint16_t>(i));
        // readParameterSection reads the three texts in this same order.
        for (const CompiledTree* tree : {&f.expression, &f.derivative1, &f.derivative2})
            putText(out, printed(*tree), true);
    }
    return std::move(out.bytes);
}

std::optional<ParameterSectionContents> readParameterSection(std::string_view payload, int functionCount) {
    PayloadReader in(payload);
    ParameterSectionContents contents;
    // The names read so far, as the rule sees them.
    std::vector<Variable> names;
    const std::uint16_t count = in.u16();
    names.reserve(count);
    for (std::uint16_t i = 0; i < count && in.ok; ++i) {
        StoredParameter p;
        p.name = getText(in, false);
        p.value = in.real();
        p.range.from = in.real();
        p.range.to = in.real();
        p.range.step = in.real();
        if (!in.ok) return std::nullopt;
        // Holds only the names before this one, so each name is judged against those already
        // accepted from the payload.
        std::vector<const Variable*> earlier;
        for (const Variable& v : names)
            earlier.push_back(&v);
        if (!parameterNameProblem(p.name, formulaVariableNames(), earlier).empty() ||
            !parameterValueProblem(p.value, p.range).empty())
            return std::nullopt;
        names.push_back(Variable{p.name});
        contents.parameters.push_back(std::move(p));
    }
    // This count is present even when no formula reads a parameter; it is then 0.
    const std::uint16_t formulas = in.u16();
    int previous = -1;
    for (std::uint16_t i = 0; i < formulas && in.ok; ++i) {
        StoredFormulas f;
        f.index = in.u16();
        f.expression = getText(in, true);
        f.derivative1 = getText(in, true);
        f.derivative2 = getText(in, true);
        // applyParameterSection uses the index unchecked, so functionCount must be the length of
        // the list the contents will be applied to.
        if (!in.ok || f.index <= previous || f.index >= functionCount) return std::nullopt;
        previous = f.index;
        contents.formulas.push_back(std::move(f));
    }
    if (!in.done()) return std::nullopt;
    return contents;
}

std::string parameterConflict(const ParameterSectionContents& contents, const ParameterTable& parameters) {
    for (const StoredParameter& p : contents.parameters) {
        // A name already in the table is no conflict: applying the contents replaces or keeps that
        // parameter and adds no new one.
        if (parameters.find(p.name)) continue;
        const std::string problem = parameters.problem(p.name, p.value, p.range);
        if (!problem.empty()) {
            std::string reason = filledText(text::ParameterOfTheFile, p.name);
            // The message must still contain "%2" here, as replace throws when find has no match.
            return reason.replace(reason.find("%2"), 2, problem);
        }
    }
    return {};
}

void applyParameterSection(const ParameterSectionContents& contents, FunctionList& functions,
                           VariableCells& cells, ParameterValues values) {
    // FromFile overwrites parameters that already exist; otherwise those keep their value and
    // range, and only missing ones are added.
    for (const StoredParameter& p : contents.parameters)
        if (values == ParameterValues::FromFile || !cells.parameters.find(p.name))
            cells.parameters.assign(p.name, p.value, p.range);
    const std::array<const Variable*, 5> order = cells.fileOrder();
    // The variables are taken after the loop above, so that the parser also knows the parameters
    // just added.
    const ParseOptions options{.parameters = cells.parameters.variables()};
    const auto read = [&](const std::string& text) {
        return text == "Error" ? makeErrorNode() : parseExpression(text, order, options);
    };
    // All three trees are replaced together, from the stored texts rather than by deriving the
    // expression again.
    for (const StoredFormulas& f : contents.formulas) {
        FunctionDef& function = functions[f.index];
        function.expression = read(f.expression);
        function.derivative1 = read(f.derivative1);
        function.derivative2 = read(f.derivative2);
    }
}

} // namespace drovan
