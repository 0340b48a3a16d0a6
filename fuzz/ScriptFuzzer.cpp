// SPDX-License-Identifier: GPL-3.0-or-later
// Runs arbitrary text as a drovan-cli script, through the same entry point as `drovan-cli run`.
// The run works in a scratch folder of its own, and before it runs every line is checked so
// that it stays there and stays fast:
// - the operand of a file command becomes one of a few names in the scratch folder, keeping a
//   known extension, so the fuzzer never writes outside it and can open what it saved;
// - client areas are at most 400 by 200 pixels (wider than the 180-pixel panel, so that a
//   window the script sets still has a plot area), steps are at least 0.001 and the spacings
//   of families and overviews at least 0.05, so no tracing runs for long;
// - a script holds at most MaxLines command lines.
// Whatever the script does, the run must end normally with a status of 0, 1 or 2.
#include "cli/RunCommand.h"
#include "cli/ScriptReader.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

using drovan::cli::ScriptWord;

constexpr std::size_t MaxScript = 2048;
constexpr int MaxLines = 24;
constexpr int MaxWidth = 400;
constexpr int MaxHeight = 200;
constexpr long double MinStep = 0.001L;
constexpr long double MinSpacing = 0.05L;

bool isFileCommand(std::string_view command) {
    for (std::string_view c : {"open", "merge", "save", "bitmap", "png", "svg"})
        if (command == c) return true;
    return false;
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Three names per extension, so that a later command can meet what an earlier one wrote.
std::string scratchName(std::string_view given) {
    unsigned hash = 0;
    for (char c : given)
        hash = hash * 31 + static_cast<unsigned char>(c);
    std::string name = "f" + std::to_string(hash % 3);
    for (std::string_view extension : {".fct", ".bmp", ".png", ".svg"})
        if (endsWith(given, extension)) return name + std::string(extension);
    return name;
}

void limitSide(std::string& word, int most) {
    const long double side = std::strtold(word.c_str(), nullptr);
    if (side > most) word = std::to_string(most);
}

void limitSpacing(std::string& word) {
    const long double spacing = std::strtold(word.c_str(), nullptr);
    if (!(std::fabs(spacing) >= MinSpacing)) word = "0.05";
}

void limitStep(std::string& word) {
    if (word.rfind("step=", 0) != 0) return;
    const long double step = std::strtold(word.c_str() + 5, nullptr);
    if (!(step >= MinStep)) word = "step=0.001";
}

void appendQuoted(std::string& script, const std::string& word) {
    script += '"';
    for (char c : word) {
        if (c == '"' || c == '\\') script += '\\';
        script += c;
    }
    script += '"';
}

// The script as it will run: each accepted line rewritten word by word, every word quoted
// (a word that was plain and read "cancel" stays plain: `answer cancel` presses Cancel).
std::string confined(std::string_view input) {
    std::istringstream in{std::string(input)};
    drovan::cli::ScriptReader reader(in);
    std::string script;
    for (int lines = 0; lines < MaxLines; ++lines) {
        const auto status = reader.next();
        if (status == drovan::cli::ScriptReader::Status::End) break;
        if (status == drovan::cli::ScriptReader::Status::UnclosedQuote) {
            script += "\"\n"; // the run reports the unclosed quote and stops
            break;
        }
        const auto words = reader.words();
        const std::string& command = words[0].text;
        // The cli's own command table decides what the words mean; a word with a newline
        // would split the line here.
        bool first = true;
        for (std::size_t i = 0; i < words.size(); ++i) {
            std::string word = words[i].text;
            for (char& c : word)
                if (c == '\n' || c == '\r' || c == '\0') c = ' ';
            if (i > 0 && isFileCommand(command)) word = scratchName(word);
            if (i > 0 && command == "window") limitSide(word, i == 1 ? MaxWidth : MaxHeight);
            if (i > 0 && (command == "family" || command == "overview")) limitSpacing(word);
            if (i > 0 && command == "define") limitStep(word);
            if (!first) script += ' ';
            first = false;
            if (!words[i].quoted && word == "cancel")
                script += word;
            else
                appendQuoted(script, word);
        }
        script += '\n';
    }
    return script;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    char folder[] = "/tmp/drovan-script-fuzz-XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0) {
        std::perror("scratch folder");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > MaxScript) return 0;
    const std::string script = confined(std::string_view(reinterpret_cast<const char*>(data), size));
    std::istringstream in(script);
    std::ostringstream out, err;
    const int status = drovan::cli::runScript(in, "fuzz", out, err);
    if (status < 0 || status > 2) std::abort();
    return 0;
}
