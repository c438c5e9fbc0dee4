/*
 * Freezes GDK painting of the top-level window while the web view starts a page. The hold is let
 * go by the first navigating, error or load event from the view, or by a one-shot timer at the
 * limit. Both hold and release do nothing when already in that state, and the destructor releases.
 */
#include "ui/repaint_hold.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>

namespace ui {

namespace {
// What the view reports once it has asked to go on, or will not ask.
const wxEventTypeTag<wxWebViewEvent> kPageEvents[] = {wxEVT_WEBVIEW_NAVIGATING, wxEVT_WEBVIEW_ERROR,
                                                      wxEVT_WEBVIEW_LOADED};
}  // namespace

RepaintHold::RepaintHold(wxWindow* window, wxWebView* view, std::chrono::milliseconds limit)
    : window_(window), view_(view), limit_(limit) {
    for (const auto& type : kPageEvents) view_->Bind(type, &RepaintHold::onPageEvent, this);
    limitTimer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { release(); });
}

RepaintHold::~RepaintHold() {
    release();
    for (const auto& type : kPageEvents) view_->Unbind(type, &RepaintHold::onPageEvent, this);
}

void RepaintHold::hold() {
    if (held_ != nullptr) return;
    wxWindow* top = wxGetTopLevelParent(window_);
    GtkWidget* widget = top != nullptr ? top->GetHandle() : nullptr;
    GdkWindow* gdkWindow = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
    // A top-level window without a GDK window, or not yet shown, is not held, and no timer starts.
    if (gdkWindow == nullptr || !top->IsShown()) return;
    // The reference keeps the GdkWindow alive until release thaws and unrefs it.
    held_ = GDK_WINDOW(g_object_ref(gdkWindow));
    gdk_window_freeze_updates(held_);
    limitTimer_.StartOnce(static_cast<int>(limit_.count()));
}

void RepaintHold::release() {
    if (held_ == nullptr) return;
    limitTimer_.Stop();
    GdkWindow* window = held_;
    // held_ is cleared before the thaw, so a release reached during the thaw finds nothing to do.
    held_ = nullptr;
    gdk_window_thaw_updates(window);
    g_object_unref(window);
}

void RepaintHold::onPageEvent(wxWebViewEvent& event) {
    event.Skip();
    release();
}

}  // namespace ui
