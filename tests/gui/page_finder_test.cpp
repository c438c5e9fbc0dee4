// The page finder on a small page whose shown text differs from its source:
// its counts and steps must agree with what a reader sees (the page's innerText).
#include "ui/page_finder.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/webview.h>

#include "gui_test.h"

namespace {
const char kFixture[] = R"HTML(<html><head><title>Finder fixture</title></head><body>
<h1>Open Shelves</h1>
<p>The library keeps open&nbsp;shelves for its collections.</p><p>Enacted by the council: readers find open
      shelves in every hall.</p>
<ul><li>Reading rooms are open</li><li>Shelves close at nine</li></ul>
<p>The <b>OPEN SHEL</b>ves hold the <a href="#top">coll</a>ections of the city.</p>
<table><tr><td>open</td><td>shelves</td></tr></table>
</body></html>)HTML";

// The JavaScript string literal of a text.
wxString jsString(const wxString& text) {
    wxString out = "\"";
    for (wxUniChar c : text)
        out += c == '"' || c == '\\' ? wxString("\\") + c
               : c.GetValue() < 0x80 ? wxString(c)
                                     : wxString::Format("\\u%04x", c.GetValue());
    return out + "\"";
}

// Folds a text as a reader compares it: no-break spaces and runs of white
// space as one space, letter case ignored.
const char kFold[] = "function fold(t) { return t.replace(/\\s+/g, ' ').trim().toLowerCase(); }";
}  // namespace

class PageFinderTest : public ::testing::Test {
protected:
    wxWeakRef<wxFrame> frame;
    wxWebView* view = nullptr;

    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "finder");
        view = wxWebView::New(frame, wxID_ANY);
        frame->SetClientSize(800, 600);
        frame->Show();
        load();
    }
    void TearDown() override { guitest::destroyWindow(frame); }

    void load(const wxString& html = kFixture) {
        script("document.title = 'old'");
        view->SetPage(html, "file:///");
        ASSERT_TRUE(guitest::runEventsUntil([this] {
            return script("document.readyState + document.title") == "completeFinder fixture";
        }));
    }
    wxString script(const wxString& javascript) {
        wxString result;
        view->RunScript(javascript, &result);
        return result;
    }
    long find(ui::PageFinder& finder, const wxString& text) {
        long result = -100;
        finder.Find(text, [&result](long found) { result = found; });
        return result;
    }
    // Matches of the needle in the text the page shows, as the page counts them.
    long shownCount(const wxString& needle) {
        return wxAtol(script(wxString("var t = document.body.innerText") +
                             ".replace(/\\u00a0/g, ' ').toLowerCase(), n = " + jsString(needle) +
                             ".replace(/\\u00a0/g, ' ').toLowerCase(), c = 0;" +
                             "for (var i = t.indexOf(n); n && i !== -1; i = t.indexOf(n, i + " +
                             "n.length)) ++c; String(c)"));
    }
    // The selected text, folded.
    wxString selection() { return script(wxString(kFold) + "; fold(String(getSelection()))"); }
    // The highlighted matches, in order, each folded, joined by '|'.
    wxString highlights() {
        return script(wxString(kFold) +
                      "; var h = CSS.highlights.get('statora-find'), all = [];"
                      "if (h) h.forEach(function (s) { var r = document.createRange();"
                      " r.setStart(s.startContainer, s.startOffset);"
                      " r.setEnd(s.endContainer, s.endOffset); all.push(fold(r.toString())); });"
                      "all.join('|')");
    }
    // Which match, counted from 0, is painted as the current one and which one
    // is selected, as "current,selected" (-1 for none).
    wxString currentMatch() {
        return script(
            "function same(a, b) { return a.startContainer === b.startContainer &&"
            " a.startOffset === b.startOffset && a.endContainer === b.endContainer &&"
            " a.endOffset === b.endOffset; }"
            "var all = CSS.highlights.get('statora-find'),"
            " mark = CSS.highlights.get('statora-find-current'), current = null, c = -1, s = -1,"
            " i = 0, sel = getSelection(), chosen = sel.rangeCount ? sel.getRangeAt(0) : null;"
            "if (mark) mark.forEach(function (r) { current = r; });"
            "if (all) all.forEach(function (r) { if (current && same(r, current)) c = i;"
            " if (chosen && same(r, chosen)) s = i; ++i; });"
            "c + ',' + s");
    }
};

TEST_F(PageFinderTest, MatchesTheShownTextAndStepsThroughIt) {
    struct Case {
        const wchar_t* needle;
        long shown;  // matches in the text as shown
        const char* what;
    };
    const Case cases[] = {
        {L"open shelves", 4, "no-break space, source line break, <b> split, capitals"},
        {L"OPEN\u00a0SHELVES", 4, "a no-break space in the needle"},
        {L" shelves", 4, "collapsed white space before the needle"},
        {L"collections", 2, "a match split by <a>"},
        {L"collections.enacted", 0, "no match across two paragraphs"},
        {L"openshelves", 0, "no match across list items or table cells"},
        {L"open", 6, "headings, paragraphs, list items and cells"},
        {L"nowhere in the page", 0, "no match"},
    };
    ui::PageFinder finder(view);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const wxString needle(c.needle);
        wxString folded = needle.Lower().Strip(wxString::both);
        folded.Replace(L"\u00a0", " ");
        ASSERT_EQ(shownCount(needle), c.shown) << "the fixture no longer shows what it should";

        EXPECT_EQ(find(finder, needle), c.shown > 0 ? c.shown : -1);
        wxString all;  // every match highlighted, in order
        for (long k = 0; k < c.shown; ++k) all += (k ? "|" : "") + folded;
        EXPECT_EQ(highlights(), all);
        if (c.shown > 0) {
            EXPECT_EQ(selection(), folded);
            EXPECT_EQ(currentMatch(), "0,0");
        }
        for (long position = 1; position < c.shown; ++position) {
            EXPECT_EQ(find(finder, needle), position);
            EXPECT_EQ(selection(), folded) << "at match " << position;
            EXPECT_EQ(currentMatch(), wxString::Format("%ld,%ld", position, position));
        }
        EXPECT_EQ(find(finder, needle), -1) << "past the last match";
        EXPECT_EQ(find(finder, needle), -1) << "no wrap-around";
    }
    EXPECT_EQ(find(finder, wxString()), -1);
    EXPECT_EQ(highlights(), wxString());
    EXPECT_EQ(currentMatch(), "-1,-1");
}

TEST_F(PageFinderTest, ANewPageStartsAfresh) {
    ui::PageFinder finder(view);
    ASSERT_EQ(find(finder, "collections"), 2);
    ASSERT_EQ(find(finder, "collections"), 1);
    load();  // the finder is not told: it sees the new document itself
    EXPECT_EQ(find(finder, "collections"), 2);
    EXPECT_EQ(find(finder, "collections"), 1);
}

namespace {
// A page taller than the view many times over, with matches far down in it,
// each in a paragraph of several lines, and more text after the last one.
wxString longPage() {
    wxString html = "<html><head><title>Finder fixture</title></head><body>";
    for (int i = 1; i <= 160; ++i) {
        html += wxString::Format("<p>Paragraph %d of a long section.", i);
        if (i % 40 == 0 && i < 160)
            html +=
                " The words before it fill lines. Here is the needle, and more words "
                "after it fill more lines of the same paragraph until it ends.";
        html += "</p>";
    }
    return html + "</body></html>";
}
}  // namespace

// At every text size a find, and a step to the next match, scroll the selected
// match into the middle of the view, wherever the reader had scrolled to.
TEST_F(PageFinderTest, TheSelectedMatchComesIntoViewAtEveryTextSize) {
    for (const wxWebViewZoom zoom :
         {wxWEBVIEW_ZOOM_TINY, wxWEBVIEW_ZOOM_SMALL, wxWEBVIEW_ZOOM_MEDIUM, wxWEBVIEW_ZOOM_LARGE,
          wxWEBVIEW_ZOOM_LARGEST}) {
        // As the reader does: the text size is set, then pages are shown.
        view->SetZoom(zoom);
        view->SetZoomType(wxWEBVIEW_ZOOM_TYPE_LAYOUT);
        load(longPage());
        ui::PageFinder finder(view);
        for (long k = 0; k < 3; ++k) {
            SCOPED_TRACE(wxString::Format("zoom %d, match %ld", int(zoom), k).ToStdString());
            // Away from the match: to the top, or to the end of the page.
            script(k == 1 ? "window.scrollTo(0, document.body.scrollHeight)"
                          : "window.scrollTo(0, 0)");
            EXPECT_EQ(find(finder, "needle"), k == 0 ? 3 : k);
            // The match's box, in the view's own units, lies in the middle half.
            EXPECT_EQ(script("var r = getSelection().getRangeAt(0).getBoundingClientRect(),"
                             " h = window.innerHeight;"
                             "String(r.height > 0 && r.top >= h / 4 && r.bottom <= h * 3 / 4)"),
                      "true")
                << script(
                       "var r = getSelection().getRangeAt(0).getBoundingClientRect();"
                       "r.top + '..' + r.bottom + ' of ' + window.innerHeight");
        }
    }
}
