// The update server's protocol: request paths, reading its replies, and cutting a
// database update script into statements.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// Paths (with their queries) of the three requests; values are appended as they are.
std::string databaseVersionCheckPath(int storedVersion);
std::string databaseScriptPath(int version);
std::string softwareVersionCheckPath(const std::string& appVersion);

// Whether a reply says there is nothing newer: exactly "no update".
bool isNoUpdateReply(const std::string& body);

// The version number at the start of a reply: leading white space skipped, an
// optional sign, then decimal digits up to the first other character; 0 when
// there are none. Values beyond the int range are clamped to it.
int leadingVersionNumber(const std::string& body);

// Whether a text is a web address the browser may open.
bool isWebAddress(const std::string& body);

// The address a software-update reply offers: the reply without the white space
// at its ends (a file or script on the server usually ends with a line break),
// when that is a web address; otherwise empty.
std::string offeredDownloadAddress(const std::string& body);

// The script's text: the body (a view into it) when it is valid UTF-8, otherwise empty.
std::string_view scriptText(const std::string& body);

// The statements of a script: the pieces between ";" characters, exactly as
// written. An empty piece counts when something other than ";" follows later;
// what follows the last ";" counts when it is not empty; a text that starts with
// ";" starts with an empty statement; an empty text has none.
std::vector<std::string> splitUpdateScript(const std::string& text);

// The same statements, one after another, as views into the text (which must
// outlive the walk): a script of any size is cut without a copy.
class ScriptStatements {
public:
    explicit ScriptStatements(std::string_view text);
    // How many statements the text holds.
    std::size_t count() const;
    // The next statement; false when there are no more.
    bool next(std::string_view& statement);

private:
    std::string_view text_;
    std::size_t lastNonSeparator_;  // npos when the text holds only ";" characters
    std::size_t at_ = 0;
    bool first_ = true;
};

}  // namespace core
