/*
 * Repairs the bytes to valid UTF-8 first, then converts them.
 */
#include "ui/stored_text.h"

#include <utility>

#include "core/utf8.h"

namespace ui {

wxString fromStoredText(std::string bytes) {
    return wxString::FromUTF8(core::toValidUtf8(std::move(bytes)));
}

}  // namespace ui
