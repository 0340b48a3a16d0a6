// SPDX-License-Identifier: GPL-3.0-or-later
// A plain main for a fuzz target: runs LLVMFuzzerTestOneInput once on every file named on the
// command line, or found in a folder named there (sorted by name), so that the corpora replay
// as ctest tests with the normal compiler, sanitizers or not. An input that makes the target
// abort fails the run, its name printed just before. LLVMFuzzerInitialize, where the target
// has one, runs once after every input has been read (it may change the working folder); a
// scratch folder of its own that it moved into ("drovan-…" in the temporary folder) is removed
// at the end.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

struct Input {
    std::string name;
    std::string bytes;
};

bool readInput(const fs::path& path, std::vector<Input>& inputs) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    inputs.push_back({path.string(), std::string(std::istreambuf_iterator<char>(file), {})});
    return true;
}

bool collect(const fs::path& path, std::vector<Input>& inputs) {
    std::error_code error;
    if (!fs::is_directory(path, error)) return readInput(path, inputs);
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(path, error))
        if (entry.is_regular_file()) files.push_back(entry.path());
    if (error) {
        std::fprintf(stderr, "cannot list %s\n", path.c_str());
        return false;
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files)
        if (!readInput(file, inputs)) return false;
    return true;
}

// Only a folder of the temporary folder named as the targets name their scratch folders.
bool isOwnScratchFolder(const fs::path& folder) {
    return folder.parent_path() == fs::temp_directory_path() &&
           folder.filename().string().rfind("drovan-", 0) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE-OR-FOLDER...\n", argv[0]);
        return 2;
    }
    std::vector<Input> inputs;
    for (int i = 1; i < argc; ++i)
        if (!collect(fs::absolute(argv[i]), inputs)) return 2;
    if (inputs.empty()) {
        std::fprintf(stderr, "no input to replay\n");
        return 2;
    }

    std::error_code error;
    const fs::path started = fs::current_path(error);
    if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);
    const fs::path scratch = fs::current_path(error);

    for (const Input& input : inputs) {
        std::printf("%s\n", input.name.c_str());
        std::fflush(stdout);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.bytes.data()), input.bytes.size());
    }
    std::printf("%zu inputs replayed\n", inputs.size());

    if (scratch != started && isOwnScratchFolder(scratch)) {
        fs::current_path(started, error);
        fs::remove_all(scratch, error);
    }
    return 0;
}
