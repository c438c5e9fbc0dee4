/*
 * Keeps shown names and stored bytes at matching positions, so an index in one picks the other.
 */
#include "ui/stored_names.h"

#include <utility>

#include "ui/stored_text.h"

namespace ui {

void StoredNames::assign(std::vector<std::string> stored) {
    shown_.Clear();
    for (const std::string& name : stored) shown_.Add(fromStoredText(name));
    stored_ = std::move(stored);
}

std::string StoredNames::storedAs(const wxString& name) const {
    // The search is case-sensitive and runs from the front, so among equal shown names the first
    // wins.
    const int at = shown_.Index(name, true, false);
    return at == wxNOT_FOUND ? name.utf8_string() : stored_[static_cast<std::size_t>(at)];
}

}  // namespace ui
