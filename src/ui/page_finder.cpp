#include "ui/page_finder.h"

namespace ui {

namespace {
// Removes the marks of an earlier find; then, for a non-empty needle, wraps
// every case-insensitive match (also across element boundaries) in marks
// numbered by match, selects the first, and returns the number of matches.
const char kCountScript[] = R"JS(
(function (needle) {
  var old = document.querySelectorAll('mark[data-statora-find]');
  for (var i = 0; i < old.length; ++i) {
    var m = old[i], parent = m.parentNode;
    while (m.firstChild) parent.insertBefore(m.firstChild, m);
    parent.removeChild(m);
    parent.normalize();
  }
  window.getSelection().removeAllRanges();
  if (!needle || !document.body) return 0;
  var walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT, null);
  var nodes = [], starts = [], text = '', node;
  while ((node = walker.nextNode())) {
    var tag = node.parentNode ? node.parentNode.nodeName : '';
    if (tag === 'SCRIPT' || tag === 'STYLE') continue;
    nodes.push(node); starts.push(text.length); text += node.data;
  }
  var pattern = new RegExp(needle.replace(/[.*+?^${}()|[\]\\]/g, '\\$&'), 'gi');
  var matches = [], found;
  while ((found = pattern.exec(text)) !== null)
    matches.push([found.index, found.index + found[0].length]);
  var m = 0;
  for (var n = 0; n < nodes.length && m < matches.length; ++n) {
    var begin = starts[n], end = begin + nodes[n].data.length;
    if (matches[m][0] >= end) continue;
    var data = nodes[n].data, at = 0, fragment = document.createDocumentFragment();
    for (var k = m; k < matches.length && matches[k][0] < end; ++k) {
      var from = Math.max(matches[k][0], begin) - begin, to = Math.min(matches[k][1], end) - begin;
      if (from > at) fragment.appendChild(document.createTextNode(data.substring(at, from)));
      var mark = document.createElement('mark');
      mark.setAttribute('data-statora-find', k);
      mark.textContent = data.substring(from, to);
      fragment.appendChild(mark);
      at = to;
    }
    if (at < data.length) fragment.appendChild(document.createTextNode(data.substring(at)));
    nodes[n].parentNode.replaceChild(fragment, nodes[n]);
    while (m < matches.length && matches[m][1] <= end) ++m;
  }
  return matches.length;
})
)JS";

// Selects match k; -2 when the page holds no marks (a new page was loaded).
const char kSelectScript[] = R"JS(
(function (k) {
  var all = document.querySelectorAll('mark[data-statora-find]');
  if (!all.length) return -2;
  if (k < 0) return -1;
  var parts = document.querySelectorAll('mark[data-statora-find="' + k + '"]');
  if (!parts.length) return -1;
  var range = document.createRange();
  range.setStartBefore(parts[0]);
  range.setEndAfter(parts[parts.length - 1]);
  var selection = window.getSelection();
  selection.removeAllRanges();
  selection.addRange(range);
  parts[0].scrollIntoView({block: 'center'});
  return k;
})
)JS";

wxString quoted(const wxString& text) {
    wxString out = "\"";
    for (wxUniChar c : text) {
        if (c == '\\' || c == '"')
            out += '\\', out += c;
        else if (c.GetValue() < 0x20 || c == 0x2028 || c == 0x2029)
            out += wxString::Format("\\u%04x", static_cast<unsigned>(c.GetValue()));
        else
            out += c;
    }
    return out + "\"";
}
}  // namespace

PageFinder::PageFinder(wxWebView* view) : view_(view) {
    view_->Bind(wxEVT_WEBVIEW_LOADED, &PageFinder::onLoaded, this);
    view_->Bind(wxEVT_WEBVIEW_SCRIPT_RESULT, &PageFinder::onScriptResult, this);
}

PageFinder::~PageFinder() {
    view_->Unbind(wxEVT_WEBVIEW_LOADED, &PageFinder::onLoaded, this);
    view_->Unbind(wxEVT_WEBVIEW_SCRIPT_RESULT, &PageFinder::onScriptResult, this);
}

bool PageFinder::run(const wxString& script, long& result) {
    wxString output;
    if (!view_->RunScript(script, &output)) return false;
    return output.ToLong(&result);
}

long PageFinder::Find(const wxString& text) {
    // The script runs a nested event loop; a find started from inside it waits its turn.
    if (running_) return wxNOT_FOUND;
    running_ = true;
    long result = wxNOT_FOUND;
    if (text == text_ && !text.empty()) {
        const long next = current_ + 1 < count_ ? current_ + 1 : -1;
        long selected = -1;
        if (run(wxString(kSelectScript) + "(" + wxString::Format("%ld", next) + ")", selected) &&
            selected != -2) {
            if (selected >= 0) current_ = selected;
            running_ = false;
            return selected >= 0 ? selected : wxNOT_FOUND;
        }
    }
    long count = 0;
    if (!run(wxString(kCountScript) + "(" + quoted(text) + ")", count)) count = 0;
    text_ = text;
    count_ = count;
    current_ = -1;
    if (count > 0) {
        long first = -1;
        run(wxString(kSelectScript) + "(0)", first);
        current_ = 0;
        result = count;
    }
    if (text.empty()) text_.clear();
    running_ = false;
    return result;
}

void PageFinder::StartAfresh() {
    text_.clear();
    count_ = 0;
    current_ = -1;
}

void PageFinder::PageLoading(const wxString& titleMarkup) {
    loading_ = true;
    expectedTitle_ = titleMarkup;
}

void PageFinder::RunAfterLoad(std::function<void()> work) {
    if (!loading_) {
        work();
        return;
    }
    pending_ = std::move(work);
}

void PageFinder::onLoaded(wxWebViewEvent& event) {
    event.Skip();
    if (!pending_) {
        loading_ = false;
        return;
    }
    // A load event of an older document can still come late: ask whether the
    // shown document has the new page's title (without a nested event loop).
    view_->RunScriptAsync("String(new DOMParser().parseFromString('<title>' + " +
                              quoted(expectedTitle_) +
                              " + '</title>', 'text/html').title === document.title)",
                          this);
}

void PageFinder::onScriptResult(wxWebViewEvent& event) {
    if (event.GetClientData() != this) {
        event.Skip();
        return;
    }
    if (!event.IsError() && event.GetString() == "false")
        return;  // still the older document: the new one's load event comes later
    loading_ = false;
    if (!pending_) return;
    auto work = std::move(pending_);
    pending_ = nullptr;
    work();
}

}  // namespace ui
