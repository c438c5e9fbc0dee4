/*
 * Builds the update server's request paths by appending values as they are, reads its replies (the
 * no-update answer, a leading version number, an offered web address, a script's text) and cuts a
 * script into statements. ScriptStatements walks the text as views without copying.
 * splitUpdateScript and count both drive a fresh walk to its end, and splitUpdateScript copies
 * each view into a string of its own.
 */
#include "core/update_protocol.h"

#include <cctype>
#include <climits>

#include "core/byte_strings.h"
#include "core/utf8.h"

namespace core {

std::string databaseVersionCheckPath(int storedVersion) {
    return "/statoradesktop/checkdbversion.php?checkdbversion=" + std::to_string(storedVersion);
}

std::string databaseScriptPath(int version) {
    return "/statoradesktop/db/version" + std::to_string(version) + ".sql";
}

std::string softwareVersionCheckPath(const std::string& appVersion) {
    return "/statoradesktop/statorawindows.php?version=" + appVersion;
}

bool isNoUpdateReply(const std::string& body) { return body == "no update"; }

// Example: " 12abc" gives 12, "-" or "abc" gives 0, "-2147483648" gives INT_MIN and "99999999999"
// gives INT_MAX.
int leadingVersionNumber(const std::string& body) {
    std::size_t i = 0;
    while (i < body.size() && std::isspace(static_cast<unsigned char>(body[i]))) ++i;
    bool negative = false;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) negative = body[i++] == '-';
    long long value = 0;
    for (; i < body.size() && body[i] >= '0' && body[i] <= '9'; ++i) {
        value = value * 10 + (body[i] - '0');
        // Capping at INT_MAX + 1 after each digit keeps the long long from overflowing however
        // many digits follow, and still tells INT_MIN apart from a larger negative value.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    // Here value is at most INT_MAX, so negating the int cannot overflow.
    if (negative) return value > INT_MAX ? INT_MIN : -static_cast<int>(value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

bool isWebAddress(const std::string& body) {
    auto startsWith = [&body](const char* scheme) { return body.rfind(scheme, 0) == 0; };
    if (!startsWith("http://") && !startsWith("https://")) return false;
    // Spaces, control bytes and DEL reject the address; bytes from 0x80 up pass, since the cast
    // makes them large.
    for (char c : body)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    return body.size() > (startsWith("https://") ? 8u : 7u);
}

std::string offeredDownloadAddress(const std::string& body) {
    std::string address = body;
    trim(address);
    return isWebAddress(address) ? address : std::string();
}

// The view points into body, so body must outlive it.
std::string_view scriptText(const std::string& body) {
    return isValidUtf8(body) ? std::string_view(body) : std::string_view();
}

ScriptStatements::ScriptStatements(std::string_view text)
    : text_(text), lastNonSeparator_(text.find_last_not_of(';')) {}

bool ScriptStatements::next(std::string_view& statement) {
    // A piece starts at at_ while something other than ";" follows (or, once, at
    // the start of a non-empty text).
    const bool more = lastNonSeparator_ != std::string_view::npos && at_ <= lastNonSeparator_;
    // Traces: ";;a" gives "", "" and "a"; "a;;" gives only "a", since nothing but ";" follows; ";"
    // gives one empty statement, through first_.
    if (at_ >= text_.size() || !(first_ || more)) return false;
    first_ = false;
    const std::size_t end = text_.find(';', at_);
    if (end == std::string_view::npos) {
        statement = text_.substr(at_);
        at_ = text_.size();
    } else {
        statement = text_.substr(at_, end - at_);
        at_ = end + 1;
    }
    return true;
}

std::size_t ScriptStatements::count() const {
    // A fresh walk, so this object's position is left where it was.
    ScriptStatements walk(text_);
    std::size_t n = 0;
    for (std::string_view statement; walk.next(statement);) ++n;
    return n;
}

std::vector<std::string> splitUpdateScript(const std::string& text) {
    std::vector<std::string> statements;
    ScriptStatements walk(text);
    for (std::string_view statement; walk.next(statement);) statements.emplace_back(statement);
    return statements;
}

}  // namespace core
