// Fixed HTML of the pages shown in the main window's web view: the section page,
// the placeholder page shown while an act is chosen, and the introductory page.
#pragma once

#include <string>

namespace core {

// Opening of the introductory and placeholder pages, up to the body's font family.
extern const char kIntroductoryPageHead[];
// The introductory page's text after the font face.
extern const char kIntroductoryPageTail[];
// The placeholder page's text after the font face.
extern const char kPlaceholderPageTail[];

// The introductory page: head, font face, tail.
std::string introductoryPage(const std::string& faceName);
// The placeholder page shown while the user picks a section in a new tree.
std::string placeholderPage(const std::string& faceName);

// The five texts of a section row, as they go into the page.
struct SectionTexts {
    std::string chapterNo;
    std::string chapterName;
    std::string actId;
    std::string sectionName;
    std::string description;
};

// The section page: the template's pieces around the five texts, with the
// section name as the page title and the font face in the style and body.
std::string sectionPage(const SectionTexts& texts, const std::string& faceName);

}  // namespace core
