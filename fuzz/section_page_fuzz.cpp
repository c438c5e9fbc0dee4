// Assembling the section page from whatever a section row holds. Input lines: the
// chapter number, chapter name, section number, section title, image folder and
// font face; the rest of the input is the section text.
#include <string>

#include "core/act_text.h"
#include "core/page_template.h"
#include "fuzz_support.h"

namespace {
// The fixed act key with which every stored column of the input is deciphered.
const std::string kActKey = "Kq7Lw2";

bool contains(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// What a deciphered column looks like once shown: ASCII, one byte per byte.
void checkShownText(const std::string& stored) {
    // With plain false the column is deciphered and reduced to ASCII, so whatever bytes are
    // stored, the shown text has none at 0x80 or above; with plain true it must come back byte for
    // byte.
    const std::string shown = core::shownText(stored, false, kActKey);
    fuzz::require(fuzz::isAscii(shown), "shown text beyond ASCII");
    fuzz::require(core::shownText(stored, true, kActKey) == stored, "a plain text was changed");
}

std::string cleanedText(const std::string& description, const std::string& imageFolder,
                        const std::string& sectionName) {
    const std::string cleaned = core::cleanSectionText(description, imageFolder);
    // Whatever the input holds, none of the three pieces that cleaning removes may remain in its
    // output.
    for (const char* gone : {"href", "___", "\xE2\x80\x94"})
        fuzz::require(!contains(cleaned, gone), "cleaning left a piece it removes");
    const std::string masked = core::maskRegionalPhrases(cleaned, sectionName);
    // Masking depends on the section name holding "title" in any letter case: without it the text
    // is left alone, and with it the regional phrase must not survive unchanged.
    if (!contains(lower(sectionName), "title"))
        fuzz::require(masked == cleaned, "text masked for a section without a title");
    else if (contains(cleaned, "the State of Jammu and Kashmir"))
        fuzz::require(masked != cleaned, "a regional phrase was not masked");
    return masked;
}

void checkPage(const core::SectionTexts& texts, const std::string& face) {
    const std::string page = core::sectionPage(texts, face);
    // The bare template, with every text and the face empty, so that the page length is that frame
    // plus each text once, except the section name and the face, which appear twice. For example,
    // a section name "Sec" adds 6 bytes.
    const std::string frame = core::sectionPage({}, "");
    fuzz::require(page.size() == frame.size() + texts.chapterNo.size() + texts.chapterName.size() +
                                     texts.actId.size() + 2 * texts.sectionName.size() +
                                     texts.description.size() + 2 * face.size(),
                  "the page is not its template and texts");
    fuzz::require(page.compare(0, 6, "<html>") == 0, "page opening");
    const std::string end = "</p></body></html>";
    // The description must sit right before the closing tags. For example, a 100-byte page with an
    // 18-byte end and a 10-byte description puts the text at 72.
    const std::size_t textAt = page.size() - end.size() - texts.description.size();
    fuzz::require(page.compare(textAt, std::string::npos, texts.description + end) == 0,
                  "the section text does not end the page");
    // The 7 skips "<title>" itself, so the section name must start right after it.
    const std::size_t titleAt = page.find("<title>") + 7;
    fuzz::require(page.compare(titleAt, texts.sectionName.size(), texts.sectionName) == 0,
                  "the section title is not the page title");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Six one-line fields, then the seventh keeps the rest, line breaks included, as the section
    // text.
    const auto f = fuzz::fields(fuzz::bytes(data, size), '\n', 7);
    // f[2] fills the third text (actId) and f[3] the section name; the image folder (f[4]) and the
    // font face (f[5]) are used separately.
    core::SectionTexts texts{f[0], f[1], f[2], f[3], f[6]};
    checkShownText(texts.description);
    texts.description = cleanedText(texts.description, f[4], texts.sectionName);
    checkPage(texts, f[5]);
    return 0;
}
