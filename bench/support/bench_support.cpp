/*
 * Reads this process's memory figures, runs benchmark cases in child processes and hashes results
 * so that two sides can be compared.
 */
#include "bench_support.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fv::bench {

namespace {
long statusKb(const char *field) {
    std::ifstream status("/proc/self/status");
    const std::size_t length = std::strlen(field);
    for (std::string line; std::getline(status, line);) {
        // The colon must follow the name, so a longer field that merely begins with it is passed
        // over. From "VmRSS:   1234 kB" stol skips the blanks and stops at the unit, giving 1234.
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
            return std::stol(line.substr(length + 1));
    }
    return -1;
}
}  // namespace

long residentKb() {
    return statusKb("VmRSS");
}

long peakResidentKb() {
    return statusKb("VmHWM");
}

bool resetPeakResident() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return static_cast<bool>(clear.flush());
}

bool checkMode(int argc, char **argv) {
    return argc == 2 && std::strcmp(argv[1], "--check") == 0;
}

std::optional<std::string> runSelf(const std::string &arguments) {
    // Resolved here because inside the shell that popen starts, /proc/self/exe would name the
    // shell.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    FILE *child = popen(("'" + self + "' " + arguments).c_str(), "r");
    if (!child)
        return std::nullopt;
    std::string out;
    char buffer[4096];
    // Read to the end before pclose waits, else a child with much output could block on a full
    // pipe.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, child)) > 0;)
        out.append(buffer, n);
    if (pclose(child) != 0)
        return std::nullopt;
    return out;
}

void Digest::add(const void *data, std::size_t size) {
    const auto *bytes = static_cast<const unsigned char *>(data);
    for (std::size_t i = 0; i < size; ++i) {
        m_hash ^= bytes[i];
        m_hash *= 1099511628211ull;
    }
}

}  // namespace fv::bench
