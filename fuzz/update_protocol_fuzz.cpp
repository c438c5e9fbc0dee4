// Fuzzes what the update client reads from the server: the replies to the two
// checks and the script text that is cut into statements.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/update_protocol.h"
#include "fuzz_support.h"

namespace {
using fuzz::require;

void checkCutting(const std::string& text) {
    const std::vector<std::string> statements = core::splitUpdateScript(text);
    // Put back together with ";" the statements give the text without its last
    // run of ";" (pieces are kept exactly; only empty pieces at the end are dropped).
    std::string joined;
    for (std::size_t i = 0; i < statements.size(); ++i) {
        require(statements[i].find(';') == std::string::npos, "a statement holds a ';'");
        if (i > 0) joined += ';';
        joined += statements[i];
    }
    std::string withoutLast = text;
    while (!withoutLast.empty() && withoutLast.back() == ';') withoutLast.pop_back();
    require(joined == withoutLast, "the statements are not the text's pieces");
    require(statements.empty() == text.empty(), "only an empty text has no statement");
}

void checkReplies(const std::string& body) {
    // The leading number is what strtoll reads, brought into the int range.
    const long long read = std::strtoll(body.c_str(), nullptr, 10);
    const long long expected = read > INT_MAX ? INT_MAX : read < INT_MIN ? INT_MIN : read;
    require(core::leadingVersionNumber(body) == expected, "leading number");
    if (core::isNoUpdateReply(body)) require(body == "no update", "no update");

    if (core::isWebAddress(body)) {
        require(body.rfind("http://", 0) == 0 || body.rfind("https://", 0) == 0, "scheme");
        for (const char c : body)
            require(static_cast<unsigned char>(c) > 0x20 && c != 0x7F, "blank or control");
    }

    const std::string offered = core::offeredDownloadAddress(body);
    if (!offered.empty()) {
        require(core::isWebAddress(offered), "offered address is a web address");
        const std::size_t at = body.find(offered);
        require(at != std::string::npos && body.find_first_not_of(" \t\n\v\f\r") == at &&
                    body.find_last_not_of(" \t\n\v\f\r") == at + offered.size() - 1,
                "offered address is the reply without white space at its ends");
    }

    const std::string_view script = core::scriptText(body);
    require(script.empty() || script == body, "script text is the body or nothing");
    bool ascii = true;
    for (const char c : body) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) require(script == body, "ASCII is UTF-8");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkCutting(text);
    checkReplies(text);
    return 0;
}
