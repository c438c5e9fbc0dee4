/*
 * Turns a section file into one UTF-8 line. readBytes gathers the raw bytes through POSIX open and
 * read. toUtf8Text picks the encoding from a leading byte-order mark or, without one, from whether
 * the bytes are valid UTF-8, using fromWide for UTF-16 and UTF-32. readJoinedLines then drops
 * every line-end character. Failures come back only as text in the failure string.
 */
#include "core/merge_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/utf8.h"

namespace core {

namespace {
// The length form of compare matches all n bytes, so a prefix holding zero bytes such as
// "\x00\x00\xFE\xFF" is compared whole rather than cut at its first zero.
bool startsWith(const std::string& s, const char* prefix, std::size_t n) {
    return s.size() >= n && s.compare(0, n, prefix, n) == 0;
}

// Decodes UTF-16 or UTF-32 text of the given unit size and byte order.
std::string fromWide(const std::string& bytes, std::size_t start, int unitSize, bool bigEndian) {
    std::string out;
    auto unitAt = [&](std::size_t at) {
        char32_t v = 0;
        for (int k = 0; k < unitSize; ++k) {
            const auto byte = static_cast<unsigned char>(bytes[at + k]);
            v |= static_cast<char32_t>(byte) << (8 * (bigEndian ? unitSize - 1 - k : k));
        }
        return v;
    };
    for (std::size_t at = start; at + unitSize <= bytes.size(); at += unitSize) {
        char32_t cp = unitAt(at);
        // A high surrogate followed by a low one becomes one code point and its two extra bytes
        // are skipped: 0xD83D then 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. An
        // unpaired unit is passed on as it is.
        if (unitSize == 2 && cp >= 0xD800 && cp <= 0xDBFF && at + 4 <= bytes.size()) {
            const char32_t low = unitAt(at + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                at += 2;
            }
        }
        appendUtf8(out, cp);
    }
    return out;
}

std::string toUtf8Text(const std::string& bytes) {
    if (startsWith(bytes, "\xEF\xBB\xBF", 3)) return bytes.substr(3);
    // The four-byte marks are tested before the two-byte ones because FF FE 00 00 also begins with
    // FF FE; in the other order UTF-32LE would be read as UTF-16LE.
    if (startsWith(bytes, "\xFF\xFE\x00\x00", 4)) return fromWide(bytes, 4, 4, false);
    if (startsWith(bytes, "\x00\x00\xFE\xFF", 4)) return fromWide(bytes, 4, 4, true);
    if (startsWith(bytes, "\xFF\xFE", 2)) return fromWide(bytes, 2, 2, false);
    if (startsWith(bytes, "\xFE\xFF", 2)) return fromWide(bytes, 2, 2, true);
    if (isValidUtf8(bytes)) return bytes;
    std::string latin;
    for (char c : bytes) appendUtf8(latin, static_cast<unsigned char>(c));
    return latin;
}

// The file's bytes up to the first failing read (a folder, for one, opens and
// then fails at its first read); failure receives the reason of a failed open or read.
std::string readBytes(const std::string& path, std::string& failure) {
    std::string bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        failure = std::strerror(errno);
        return bytes;
    }
    char piece[65536];
    for (;;) {
        const ssize_t n = ::read(fd, piece, sizeof piece);
        if (n > 0) {
            bytes.append(piece, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            if (n < 0) failure = std::strerror(errno);
            break;
        }
    }
    ::close(fd);
    return bytes;
}
}  // namespace

std::string readJoinedLines(const std::string& path, std::string* readFailure) {
    std::string failure;
    const std::string text = toUtf8Text(readBytes(path, failure));
    if (readFailure != nullptr) *readFailure = failure;
    std::string joined;
    joined.reserve(text.size());
    for (char c : text)
        if (c != '\n' && c != '\r') joined += c;
    return joined;
}

}  // namespace core
