// What the fuzz targets share: a check that stops the run with a reason, and the
// cutting of an input into the fields a target reads from it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace fuzz {

// Aborts, so that libFuzzer keeps the input, when a property does not hold.
inline void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

inline std::string bytes(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The input cut at each separator into at most count fields: the last one keeps
// the rest, separators included; missing fields are empty.
inline std::vector<std::string> fields(const std::string& input, char separator,
                                       std::size_t count) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (out.size() + 1 < count) {
        const std::size_t end = input.find(separator, start);
        if (end == std::string::npos) break;
        out.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    out.push_back(input.substr(std::min(start, input.size())));
    out.resize(count);
    return out;
}

inline bool isAscii(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}  // namespace fuzz
