// The resident memory of the test process: its growth from a starting point to
// its peak, for checks that a piece of work holds no more than it should.
#pragma once

#include <fstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer holds freed blocks in its quarantine (256 MiB) for a while.
constexpr long kAllocatorSlackKb = (64 + 256) * 1024;
#else
constexpr long kAllocatorSlackKb = 64 * 1024;
#endif

// Kilobytes of a field of /proc/self/status ("VmRSS", "VmHWM").
inline long statusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    return -1;
}

// Measures from construction: how far the resident size rose above where it was.
class PeakMemory {
public:
    PeakMemory() : startKb_(statusKb("VmRSS")) {
        std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts over from here
    }
    long growthKb() const { return statusKb("VmHWM") - startKb_; }

private:
    long startKb_;
};
