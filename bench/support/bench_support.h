#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace fv::bench {

// Figures of this process from /proc/self/status, in kB: resident memory now (VmRSS) and its
// peak (VmHWM) since the start or the last resetPeakResident(); -1 when unreadable.
long residentKb();
long peakResidentKb();
// Makes the peak start again from the memory resident now (/proc/self/clear_refs).
bool resetPeakResident();

// Whether the program was started with --check: the benchmark then runs at a tiny size and
// only checks that its two sides give the same result, without timing anything.
bool checkMode(int argc, char **argv);

// Runs this program again with the arguments (already quoted for the shell) and returns what
// it wrote to its standard output; nullopt when it could not run or did not exit with 0. Each
// case of a benchmark runs in a process of its own, so that memory and caches start alike.
std::optional<std::string> runSelf(const std::string &arguments);

// The wall time that f() takes, in milliseconds.
template <typename F>
double elapsedMs(F f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// 64-bit FNV-1a, to compare large results of two sides through one number.
class Digest {
  public:
    void add(const void *data, std::size_t size);
    template <typename T>
    void add(const T &value) {
        add(&value, sizeof value);
    }
    unsigned long long value() const { return m_hash; }

  private:
    unsigned long long m_hash = 14695981039346656037ull;
};

}  // namespace fv::bench
