// Which item of a tree control a point falls on.
#pragma once

#include <wx/treectrl.h>

namespace ui {

// The item whose row holds point (in the control's client coordinates), as the
// control's own HitTest finds it: a point on the boundary between two rows, or
// outside the control, holds none. The toolkit's hit test goes through every
// shown row above the point, so with thousands of sections open it costs a
// click a good part of a millisecond; this one looks at the rows of the point's
// ancestors and their siblings above it only. For a tree that shows its root.
wxTreeItemId itemOnRow(const wxTreeCtrl& tree, const wxPoint& point);

}  // namespace ui
