// The byte-string helpers as members of the main window.
#include "core/byte_strings.h"
#include "ui/my_frame.h"

// Each helper forwards its arguments to the function of the same name in core and returns that
// function's result, so the window and core share one implementation.
std::string MyFrame::escape(const std::string& s) { return core::escape(s); }
std::vector<std::string> MyFrame::split(const std::string& str, const std::string& delim) {
    return core::split(str, delim);
}
std::vector<std::string> MyFrame::explode(const std::string& str, const char& ch) {
    return core::explode(str, ch);
}
// The trim helpers change the caller's string in place and pass back the reference core returns.
std::string& MyFrame::ltrim(std::string& s) { return core::ltrim(s); }
std::string& MyFrame::rtrim(std::string& s) { return core::rtrim(s); }
std::string& MyFrame::trim(std::string& s) { return core::trim(s); }
// Both strings are taken by value, so the caller's strings are not touched.
int MyFrame::getIndex(std::string str, std::string K) { return core::getIndex(str, K); }
bool MyFrame::in_array(const std::string& value, const std::vector<std::string>& array) {
    return core::in_array(value, array);
}
std::string MyFrame::toUtf8(const std::u16string& str) { return core::toUtf8(str); }
