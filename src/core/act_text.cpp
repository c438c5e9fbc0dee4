/*
 * Turns the stored text of an act's tables into the text a page shows. shownText either passes a
 * plain table's text through or deciphers it with the act key, then replaces every non-ASCII byte
 * with "_". cleanSectionText and maskRegionalPhrases then rewrite that result through chained
 * calls to replaceAll. Every function takes its string by value and returns the changed copy, so
 * callers can move one string through the whole chain.
 */
#include "core/act_text.h"

#include "core/byte_strings.h"
#include "easyencrypt/encrypt.h"

namespace core {

std::string reduceToAscii(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) >= 0x80) c = '_';
    return text;
}

std::string shownText(std::string_view stored, bool plainTable, const std::string& actKey) {
    return plainTable ? std::string(stored) : reduceToAscii(easyencrypt::decrypt(stored, actKey));
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // An empty from would match at every position, so it leaves the text as it is.
    std::size_t at = from.empty() ? std::string::npos : text.find(from);
    if (at == std::string::npos) return text;  // nothing to copy
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (; at != std::string::npos; at = text.find(from, start)) {
        // Copies the stretch before the match, then the replacement. The scan resumes after the
        // match, so replaceAll("a____", "__", "x") gives "axx".
        out.append(text, start, at - start);
        out += to;
        start = at + from.size();
    }
    out.append(text, start, std::string::npos);
    return out;
}

std::string cleanSectionText(std::string description, const std::string& imageFolder) {
    description = replaceAll(std::move(description), "file:///android_asset/images/", imageFolder);
    // "/___" and "#___" must be replaced before "___". Otherwise "___" would consume their tail
    // and leave the "/" or "#" behind.
    description = replaceAll(std::move(description), "/___", " ");
    description = replaceAll(std::move(description), "#___", " ");
    description = replaceAll(std::move(description), "___", " ");
    description = replaceAll(std::move(description), "href", " ");
    return replaceAll(std::move(description), "\xE2\x80\x94", " ");
}

std::string maskRegionalPhrases(std::string description, const std::string& sectionName) {
    if (lowerAscii(sectionName).find("title") == std::string::npos) return description;
    // The phrase starting with "except" is tried first. Trying the shorter phrase first would mask
    // only its inner part and leave "except " in front of " [***]".
    for (const char* phrase :
         {"except the State of Jammu and Kashmir", "the State of Jammu and Kashmir",
          "except the State of Jammu &Kashmir"}) {
        const std::size_t at = description.find(phrase);
        if (at != std::string::npos)
            description.replace(at, std::char_traits<char>::length(phrase), " [***]");
    }
    return description;
}

}  // namespace core
