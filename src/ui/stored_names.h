// Names read from the law database (countries, acts) as a list shows them,
// each with the bytes it is stored as. A name with a byte that is not UTF-8
// shows that byte as U+FFFD, which does not give the stored byte back: a
// lookup by a shown name goes through the stored bytes kept here.
#pragma once

#include <wx/arrstr.h>

#include <string>
#include <vector>

namespace ui {

class StoredNames {
public:
    // Replaces the names by these, given as stored.
    void assign(std::vector<std::string> stored);

    // The names as shown, in the order given.
    const wxArrayString& shown() const { return shown_; }

    // The stored bytes of the first name shown as name; for a name that is not
    // in the list (typed in), its own UTF-8 bytes.
    std::string storedAs(const wxString& name) const;

private:
    wxArrayString shown_;
    std::vector<std::string> stored_;
};

}  // namespace ui
