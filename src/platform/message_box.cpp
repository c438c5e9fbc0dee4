#include "platform/message_box.h"

#include <wx/log.h>
#include <wx/string.h>
#include <wx/utils.h>

namespace platform {

namespace {
PlainMessageBoxHandler& handler() {
    static PlainMessageBoxHandler current;
    return current;
}
}  // namespace

void showPlainMessageBox(const std::string& text, const std::string& caption) {
    if (handler()) {
        handler()(text, caption);
        return;
    }
    // The text is narrow and may be in any encoding: shown as UTF-8 when it is,
    // byte by byte otherwise.
    wxString wide = wxString::FromUTF8(text);
    if (wide.empty() && !text.empty()) wide = wxString::From8BitData(text.data(), text.size());
    wxSafeShowMessage(wxString::FromUTF8(caption), wide);
}

void setPlainMessageBoxHandler(PlainMessageBoxHandler newHandler) {
    handler() = std::move(newHandler);
}

}  // namespace platform
