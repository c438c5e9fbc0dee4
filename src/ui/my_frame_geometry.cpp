// The main window's place on the display when it is not maximised.
#include <wx/display.h>

#include <algorithm>

#include "ui/my_frame.h"

namespace {
// The smallest size at which the controls still work: it fits a 1366 x 768 screen.
const wxSize kSmallest(640, 400);
}  // namespace

void MyFrame::placeOnDisplay() {
    // The fitted size is the sizer's minimum, which the natural width of GTK's
    // combo boxes, multiplied by row 1's proportions, makes wider than most
    // screens. The window may be smaller: the sizer then narrows row 1.
    const wxRect area = wxDisplay(this).GetClientArea();
    const wxSize smallest(std::min(kSmallest.x, area.width), std::min(kSmallest.y, area.height));
    SetMinSize(smallest);
    // Restored from maximised, the window takes two thirds of the display, centred.
    const wxSize size(std::max(smallest.x, area.width * 2 / 3),
                      std::max(smallest.y, area.height * 2 / 3));
    SetSize(wxRect(area.x + (area.width - size.x) / 2, area.y + (area.height - size.y) / 2, size.x,
                   size.y));
#ifdef __WXGTK__
    // wxGTK defers the first show until the window manager reports its frame
    // extents, and realizes the window meanwhile at a 2 x 1 allocation: GTK then
    // finds the menu bar too narrow for its menus (a Gtk-CRITICAL from
    // gtk_distribute_natural_allocation), and the window manager keeps the
    // minimum size as the size to restore to. Shown at once, the window maps at
    // the size set here.
    m_deferShow = false;
#endif
}
