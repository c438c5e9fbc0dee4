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

int leadingVersionNumber(const std::string& body) {
    std::size_t i = 0;
    while (i < body.size() && std::isspace(static_cast<unsigned char>(body[i]))) ++i;
    bool negative = false;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) negative = body[i++] == '-';
    long long value = 0;
    for (; i < body.size() && body[i] >= '0' && body[i] <= '9'; ++i) {
        value = value * 10 + (body[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) return value > INT_MAX ? INT_MIN : -static_cast<int>(value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

bool isWebAddress(const std::string& body) {
    auto startsWith = [&body](const char* scheme) { return body.rfind(scheme, 0) == 0; };
    if (!startsWith("http://") && !startsWith("https://")) return false;
    for (char c : body)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    return body.size() > (startsWith("https://") ? 8u : 7u);
}

std::string offeredDownloadAddress(const std::string& body) {
    std::string address = body;
    trim(address);
    return isWebAddress(address) ? address : std::string();
}

std::string scriptText(const std::string& body) { return isValidUtf8(body) ? body : std::string(); }

std::vector<std::string> splitUpdateScript(const std::string& text) {
    std::vector<std::string> statements;
    std::size_t at = 0;
    bool first = true;
    while (at < text.size() && (first || text.find_first_not_of(';', at) != std::string::npos)) {
        first = false;
        const std::size_t end = text.find(';', at);
        if (end == std::string::npos) {
            statements.push_back(text.substr(at));
            break;
        }
        statements.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return statements;
}

}  // namespace core
