// SPDX-License-Identifier: GPL-3.0-or-later
// "Open and merge" of a file holding the most functions a file can hold into a start-up
// window: reading, checking and merging 65534 functions by name.
#include "BenchWindow.h"

#include "files/AtomicFile.h"
#include "files/FunctionFile.h"
#include "window/FileCommands.h"
#include "window/PlotWindow.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

using namespace drovan;

// The list holds the template at index 0 and then f1 to f65533, which makes MaxFileCount entries;
// the names all differ, so no two functions of the file share one.
std::string manyFunctionsFile(const VariableCells& cells) {
    FunctionList list;
    list.append(std::make_unique<FunctionDef>(makeTemplate()));
    for (std::size_t i = 1; i < MaxFileCount; ++i)
        list.append(std::make_unique<FunctionDef>(makeFromTemplate("f" + std::to_string(i), list[0])));
    return writeFunctionFile(PlotView{}, list, cells).value_or("");
}

void mergeManyFunctions(benchmark::State& state) {
    // The process id keeps two runs at the same time from writing or unlinking each other's file.
    const std::string path = "/tmp/drovan-merge-bench-" + std::to_string(::getpid()) + ".fct";
    {
        const VariableCells cells;
        if (!writeFileAtomically(path, manyFunctionsFile(cells))) {
            state.SkipWithError("cannot write the file to merge");
            return;
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        // A new window each pass, so that no merge meets the functions of the one before; its
        // construction is untimed, its destruction at the end of the pass is timed.
        BenchWindow w(580, 440);
        w.services.queueFileName(path);
        state.ResumeTiming();
        mergeFile(w.window);
        // The count comes out right only if the file's template adds no entry beside the window's
        // own: 1 + 65533 = 65534.
        if (w.window.functions.count() != static_cast<int>(MaxFileCount)) state.SkipWithError("merge failed");
    }
    ::unlink(path.c_str());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(MaxFileCount - 1));
}
BENCHMARK(mergeManyFunctions)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
