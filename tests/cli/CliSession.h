// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/RunCommand.h"
#include "functions/FunctionDef.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

namespace drovan::cli::testing {

/// A folder of its own for the files of one test, removed with everything in it.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "drovan-cli-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        m_path = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string file(const std::string& name) const { return (m_path / name).string(); }

  private:
    std::filesystem::path m_path;
};

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

struct ScriptResult {
    int status;
    std::string out;
    std::string err;
};

/// A script session whose output is kept, for scripts run one after the other against the
/// same window.
class CliSession {
  public:
    std::ostringstream out;
    ScriptSession session{out};

    PlotWindow& window() { return session.window(); }

    /// Runs the script, named "s" in error lines; the output is what this script printed.
    ScriptResult run(const std::string& script) {
        out.str("");
        std::istringstream in(script);
        std::ostringstream err;
        const int status = runScript(session, in, "s", err);
        return {status, out.str(), err.str()};
    }

    /// A user function compiled from the formula (the panel lists it when a click can draw
    /// it).
    FunctionDef& addFunction(const std::string& name, Nature nature, std::string_view formula) {
        auto function = std::make_unique<FunctionDef>(makeFromTemplate(name, window().functions[0]));
        function->nature = nature;
        compileExpression(*function, formula, window().cells);
        FunctionDef& added = *function;
        window().functions.append(std::move(function));
        return added;
    }

    static void addCurve(FunctionDef& function, std::initializer_list<CurvePoint> points) {
        auto record = std::make_unique<CurveRecord>();
        for (const CurvePoint& p : points)
            record->appendPoint(p.x, p.y, p.param);
        function.curves.append(std::move(record));
    }
};

} // namespace drovan::cli::testing
