#include "core/folded_search.h"

#include <cstdint>
#include <cstring>

#include "core/byte_strings.h"

namespace core {

namespace {
using ByteTable = std::array<unsigned char, 256>;

// Letters A-Z to lower case; with reduce, also every byte from 0x80 up to "_".
constexpr ByteTable makeFoldTable(bool reduce) {
    ByteTable t{};
    for (int c = 0; c < 256; ++c)
        t[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z'  ? c - 'A' + 'a'
                                          : reduce && c >= 0x80 ? '_'
                                                                : c);
    return t;
}
constexpr ByteTable kLower = makeFoldTable(false);
constexpr ByteTable kLowerShown = makeFoldTable(true);

// Sixteen bytes as one value (GCC and Clang vector extensions; plain code where
// the target has no vector unit).
using Bytes16 = unsigned char __attribute__((vector_size(16)));

Bytes16 load16(const unsigned char* at) {
    Bytes16 v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

bool anyByteSet(Bytes16 v) {
    std::uint64_t halves[2];
    std::memcpy(halves, &v, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

// The sixteen bytes from p folded byte by byte.
Bytes16 fold16(const unsigned char* p, bool reduce) {
    const Bytes16 v = load16(p);
    const Bytes16 upper = reinterpret_cast<Bytes16>(static_cast<Bytes16>(v - 'A') < 26);
    const Bytes16 lowered = v | (upper & 0x20);
    if (!reduce) return lowered;
    const Bytes16 high = reinterpret_cast<Bytes16>(v >= 0x80);
    return (lowered & ~high) | (high & '_');
}
}  // namespace

FoldedSearch::FoldedSearch(std::string_view value, bool reduce)
    : fold_(reduce ? kLowerShown : kLower), reduce_(reduce), needle_(lowerAscii(value)) {}

// Candidates are found sixteen positions at a time by their first and last
// byte, then compared in full.
bool FoldedSearch::foundIn(std::string_view text) const {
    const std::size_t m = needle_.size(), n = text.size();
    if (m == 0) return true;
    if (n < m) return false;
    const auto* t = reinterpret_cast<const unsigned char*>(text.data());
    const auto first = static_cast<unsigned char>(needle_.front());
    const auto last = static_cast<unsigned char>(needle_.back());
    std::size_t at = 0;
    for (; at + m - 1 + sizeof(Bytes16) <= n; at += sizeof(Bytes16)) {
        const Bytes16 hits = reinterpret_cast<Bytes16>(fold16(t + at, reduce_) == first) &
                             reinterpret_cast<Bytes16>(fold16(t + at + m - 1, reduce_) == last);
        if (!anyByteSet(hits)) continue;
        for (std::size_t k = 0; k < sizeof(Bytes16); ++k)
            if (hits[k] && matchesAt(t + at + k)) return true;
    }
    for (; at + m <= n; ++at)
        if (matchesAt(t + at)) return true;
    return false;
}

bool FoldedSearch::matchesAt(const unsigned char* p) const {
    for (std::size_t k = 0; k < needle_.size(); ++k)
        if (fold_[p[k]] != static_cast<unsigned char>(needle_[k])) return false;
    return true;
}

}  // namespace core
