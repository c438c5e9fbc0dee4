#include "ui/page_finder.h"

#include "ui/page_finder_script.h"

namespace ui {

namespace {
// The finder of the shown document, made by the embedded script on first use.
wxString finderCall(const wxString& call) {
    return wxS("String((window.statoraFinder = window.statoraFinder || ") +
           wxString::FromUTF8(kPageFinderScript) + wxS(").") + call + wxS(")");
}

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

bool PageFinder::run(const wxString& call, long& result) {
    wxString output;
    if (!view_->RunScript(finderCall(call), &output)) return false;
    return output.ToLong(&result);
}

void PageFinder::Find(const wxString& text, std::function<void(long)> done) {
    waiting_.push_back({text, std::move(done)});
    // The script runs a nested event loop: a find asked for from inside it is
    // taken up here once the running one is done.
    if (running_) return;
    struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }  // also when a done throws: later finds still run
    } running(running_);
    while (!waiting_.empty()) {
        Request request = std::move(waiting_.front());
        waiting_.pop_front();
        const long found = findNow(request.text);
        if (request.done) request.done(found);
    }
}

long PageFinder::findNow(const wxString& text) {
    if (text == text_ && !text.empty()) {
        const long next = current_ + 1 < count_ ? current_ + 1 : -1;
        long selected = -2;
        // -2: no find ran in the shown document (a new page): count afresh.
        if (run(wxString::Format("select(%ld)", next), selected) && selected != -2) {
            if (selected >= 0) current_ = selected;
            return selected >= 0 ? selected : wxNOT_FOUND;
        }
    }
    long count = 0;
    if (!run(wxS("find(") + quoted(text) + wxS(")"), count)) count = 0;
    text_ = text;
    count_ = count;
    current_ = count > 0 ? 0 : -1;
    return count > 0 ? count : wxNOT_FOUND;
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
