// Replays a fuzz target's corpus without libFuzzer: every file named, and
// every file of every folder named ("folder" or "folder:.ext" for the files
// ending in .ext), goes through the target once, in name order. A fault
// shows as a crash, a sanitizer report or a failed check of the target.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i], ext;
        const auto colon = arg.rfind(':');
        if (colon != std::string::npos && arg.find('/', colon) == std::string::npos) {
            ext = arg.substr(colon + 1);
            arg.resize(colon);
        }
        std::error_code ec;
        if (fs::is_regular_file(arg, ec)) {
            inputs.emplace_back(arg);
            continue;
        }
        if (!fs::is_directory(arg, ec)) {
            std::printf("no such corpus: %s (skipped)\n", arg.c_str());
            continue;
        }
        std::vector<fs::path> found;
        for (const auto& e : fs::recursive_directory_iterator(arg, ec))
            if (e.is_regular_file() && (ext.empty() || e.path().extension() == ext))
                found.push_back(e.path());
        std::sort(found.begin(), found.end());
        inputs.insert(inputs.end(), found.begin(), found.end());
    }
    if (inputs.empty()) {
        std::printf("no inputs\n");
        return 1;
    }
    for (const fs::path& p : inputs) {
        std::ifstream in(p, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("%zu inputs replayed\n", inputs.size());
    return 0;
}
