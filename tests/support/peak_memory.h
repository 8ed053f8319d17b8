#pragma once
// The peak resident memory of this process over a stretch of a test, from
// the kernel's own counters: the peak is put back to what is resident now,
// the code under test runs, and the new peak shows what it held at most.

#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM"); -1 when missing.
inline long statusKb(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, field.size() + 1, field + ":") != 0) continue;
        std::istringstream value(line.substr(field.size() + 1));
        long kb = -1;
        value >> kb;
        return kb;
    }
    return -1;
}

// Starts a stretch; false where the kernel cannot reset the peak.
inline bool resetPeakMemory() {
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    out.flush();
    return static_cast<bool>(out) && statusKb("VmHWM") >= 0;
}

// How far the peak of the stretch rose above what was resident at its
// start, in MiB.
class PeakMemory {
public:
    PeakMemory() : available_(resetPeakMemory()), startKb_(statusKb("VmRSS")) {}
    bool available() const { return available_; }
    double growthMiB() const { return static_cast<double>(statusKb("VmHWM") - startKb_) / 1024.0; }

private:
    bool available_;
    long startKb_;
};

}  // namespace testsupport
