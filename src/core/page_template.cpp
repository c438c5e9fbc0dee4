/*
 * Builds the web view's pages by plain concatenation of fixed HTML pieces with caller texts, which
 * go in verbatim. sectionPage interleaves nine fixed pieces with the five section texts, writing
 * the section name twice (title and heading line) and the font face twice (heading style and
 * body). The introductory and placeholder pages share one head and differ only in the tail after
 * the font face.
 */
#include "core/page_template.h"

namespace core {

namespace {
// Ends inside the title element, so the section name written next becomes the page title.
const char kPageOpening[] =
    "<html><head><meta name='viewport' content='width=device-width, initial-scale=1.0, maximu"
    "m-scale=1.0, minimum-scale=1.0, user-scalable=no' /><meta content='en-us' http-equiv=\"C"
    "ontent-Language\" /><meta content=\"text/html; charset=utf-8\" http-equiv=\"Content-Type"
    "\" /><title>";

// Closes the title and stops inside a quoted font-family value of the heading style, where the
// font face is written.
const char kTitleToFontFace[] =
    "</title><style type=\"text/css\">.auto-style8 {text-decoration: underline;font-family: \"";

// Ends inside the body's inline style at its font-family, where the font face goes a second time.
const char kStyleToBodyFontFace[] =
    "\";font-weight:bold;color:#734024;}.auto-style1 {color: #0000FF;}.underline{color:#ff000"
    "0;text-decoration: underline;}.text {color:#230fd2;}.auto-style4 {color: #FF9128;}#wrapp"
    "er1 {    width: 100% ; display: table;}#wrapper {width: 100% ; display: table;}#header1 "
    "{color: #E6F0F1;    display: table;    background-color: #0000ff;width: 100% ; text-alig"
    "n: center;height: 50px;font-size: 105% ; font-weight: bold;}#header2 {background-color: "
    "#B98264;display: table;    width: 100% ; height: 40px;text-align: center;color: #FFFFFF;"
    "    font-size: 75% ; font-weight: bold;}.auto-style13 {text-decoration: underline;}.auto"
    "-style14 {text-align: left;}.text2{color:#000000;text-align: justify;}</style></head> <b"
    "ody style=\"color:#000000;background-color:#FFFFFF;font-family: ";

// Closes the body's style attribute and opens the header paragraph holding chapter number and
// chapter name, split by kChapterBreak.
const char kHeaderOpening[] =
    ";\"><div id=\"header2\"><p style=\"font-size: x-medium\" class=\"auto-style13\">";

const char kChapterBreak[] = "<br><br>";

// Closes the header and opens the heading line of actId, a dot and the section name: "12" and
// "Title" give "12.Title".
const char kSectionLineOpening[] =
    "<br></p></div> <p class=\"auto-style8\" style=\"width: 100%;\">";

const char kSectionNumberDot[] = ".";

const char kSectionTextOpening[] = "</p><p style=\"text-align: justify;\">";

const char kPageEnd[] = "</p></body></html>";

}  // namespace

// Unlike kPageOpening, its title and heading font are fixed, so only the body font family is left
// open at its end.
const char kIntroductoryPageHead[] =
    "<html><head><meta name='viewport' content='width=device-width, initial-scale=1.0, "
    "maximum-scale=1.0, minimum-scale=1.0, user-scalable=no' /><meta content='en-us' "
    "http-equiv=\"Content-Language\" /><meta content=\"text/html; charset=utf-8\" "
    "http-equiv=\"Content-Type\" /><title>Statora</title><style type=\"text/css\">"
    ".auto-style8 {font-family: \"Bookman Old Style\";font-weight:bold;color:#734024;}"
    ".underline{color:#ff0000;}.text {color:#230fd2;}#wrapper1 {    width: 100% ; display: "
    "table;}#wrapper {width: 100% ; display: table;}#header1 {color: #E6F0F1;    display: "
    "table;    background-color: #0000ff;width: 100% ; text-align: center;height: 50px;"
    "font-size: 105% ; font-weight: bold;}#header2 {background-color: #B98264;display: table;"
    "    width: 100% ; height: 40px;text-align: center;color: #FFFFFF;    font-size: 75% ; "
    "font-weight: bold;}.auto-style13 {text-decoration: underline;}.text2{color:#000000;"
    "text-align: justify;}</style></head> <body style=\"color:#000000;background-color:"
    "#FFFFFF;font-family: ";

const char kIntroductoryPageTail[] =
    ";\"><div id=\"header2\"><p style=\"font-size: x-medium\" class=\"auto-style13\">"
    "Statora<br></p></div> <p class=\"auto-style8\" style=\"width: 100%;\">To Start  - "
    "<br/><br/>STEP 1. Select Country <br/><br/>STEP 2. Select Act/Law <br/><br/>STEP 3. "
    "Click on \"View Data\"</p></body></html>";

// Shares kIntroductoryPageHead with the introductory page; only the instruction text differs.
const char kPlaceholderPageTail[] =
    ";\"><div id=\"header2\"><p style=\"font-size: x-medium\" class=\"auto-style13\">Statora<"
    "br></p></div> <p class=\"auto-style8\" style=\"width: 100%;\">To Start  - <br/><br/>Sele"
    "ct Act/Law  <----- </p></body></html>";

std::string introductoryPage(const std::string& faceName) {
    return kIntroductoryPageHead + faceName + kIntroductoryPageTail;
}

std::string placeholderPage(const std::string& faceName) {
    return kIntroductoryPageHead + faceName + kPlaceholderPageTail;
}

std::string sectionPage(const SectionTexts& t, const std::string& faceName) {
    std::string page;
    // 1400 exceeds the fixed pieces' combined length, and the section name counts twice because it
    // is written twice. chapterNo, actId and the font face are left out of the estimate, so the
    // string simply grows past the reserve when needed.
    page.reserve(1400 + t.description.size() + 2 * t.sectionName.size() + t.chapterName.size());
    page += kPageOpening;
    page += t.sectionName;
    page += kTitleToFontFace;
    page += faceName;
    page += kStyleToBodyFontFace;
    page += faceName;
    page += kHeaderOpening;
    page += t.chapterNo;
    page += kChapterBreak;
    page += t.chapterName;
    page += kSectionLineOpening;
    page += t.actId;
    page += kSectionNumberDot;
    page += t.sectionName;
    page += kSectionTextOpening;
    page += t.description;
    page += kPageEnd;
    return page;
}

}  // namespace core
