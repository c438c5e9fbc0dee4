// Finding text in a page as the reader sees it. This file is one expression:
// the finder object, made once per document and kept in window.statoraFinder.
//
//   find(needle)  removes the highlighting of an earlier find; for a needle
//                 that is not empty, highlights every match, selects the first,
//                 brings it into view and returns the number of matches.
//   select(k)     selects match k and brings it into view; returns k, -1 when
//                 there is no match k, -2 when no find ran in this document.
//
// Matching works on the shown text, not on the source: white space collapsed
// as the page shows it, a no-break space read as a space, a line break between
// blocks (paragraphs, list items, headings, table cells) and at <br>, so that
// no match spans two of them, and nothing of hidden elements. Letter case is
// ignored. A match may cross inline markup (<b>, <a>). The highlighting lasts
// until the next find or until the document is replaced.
(function() {
'use strict';

// Elements shown as a box of their own, without text to match.
var REPLACED = {
    IMG: 1,
    INPUT: 1,
    SELECT: 1,
    TEXTAREA: 1,
    VIDEO: 1,
    AUDIO: 1,
    IFRAME: 1,
    OBJECT: 1,
    EMBED: 1,
    CANVAS: 1,
    svg: 1,
    math: 1
};
// The white space that is not shown as it stands: a run at either end of a
// text node (dropped or shared with the next node), and inside it a run of
// two or more, or one that is not a plain space. A lone space inside is
// shown as it is and needs no segment of its own.
var COLLAPSIBLE = /^[ \t\n\r\f]+|[ \t\n\r\f]+$|[ \t\n\r\f]{2,}|[\t\n\r\f]/g;

// Lower case without changing the length, so that positions still agree.
function lower(text) {
    var lowered = text.toLowerCase();
    if (lowered.length === text.length) return lowered;
    var out = '';
    for (var i = 0; i < text.length; ++i) {
        var c = text.charAt(i).toLowerCase();
        out += c.length === 1 ? c : text.charAt(i);
    }
    return out;
}

// The shown text of the body, in one pass over the document, with a map back
// to the text nodes: segment s covers shown[shownStart[s], shownEnd[s]) and
// the raw text rawStart[s]..rawEnd[s] of node[s]. A segment is either a run
// copied as it stands or one collapsed white-space run shown as one space.
function ShownText() {
    this.parts = [];
    this.length = 0;
    this.node = [];
    this.shownStart = [];
    this.shownEnd = [];
    this.rawStart = [];
    this.rawEnd = [];
    this.lineHasText = false;
    this.space = null;  // a collapsed space not yet shown: [node, rawStart, rawEnd]
}

ShownText.prototype.segment = function(node, from, to, shown) {
    if (shown === undefined)
        shown = from === 0 && to === node.data.length ? node.data : node.data.substring(from, to);
    this.parts.push(shown);
    this.node.push(node);
    this.shownStart.push(this.length);
    this.length += shown.length;
    this.shownEnd.push(this.length);
    this.rawStart.push(from);
    this.rawEnd.push(to);
};

// A space is shown only between two pieces of text on the same line.
ShownText.prototype.beforeText = function() {
    if (this.space) this.segment(this.space[0], this.space[1], this.space[2], ' ');
    this.space = null;
    this.lineHasText = true;
};

ShownText.prototype.lineBreak = function() {
    this.space = null;
    if (!this.lineHasText) return;
    this.parts.push('\n');
    this.length += 1;
    this.lineHasText = false;
};

ShownText.prototype.addText = function(node, whiteSpace) {
    var data = node.data;
    if (!data.length) return;
    if (whiteSpace === 'pre' || whiteSpace === 'pre-wrap' || whiteSpace === 'break-spaces') {
        this.beforeText();
        this.segment(node, 0, data.length);
        return;
    }
    var at = 0, run;
    COLLAPSIBLE.lastIndex = 0;
    while ((run = COLLAPSIBLE.exec(data)) !== null) {
        if (run.index > at) {
            this.beforeText();
            this.segment(node, at, run.index);
        }
        at = run.index + run[0].length;
        if (whiteSpace === 'pre-line' && run[0].indexOf('\n') !== -1)
            this.lineBreak();
        else if (this.lineHasText && !this.space)
            this.space = [node, run.index, at];
    }
    if (at < data.length) {
        this.beforeText();
        this.segment(node, at, data.length);
    }
};

ShownText.prototype.addChildren = function(element, whiteSpace, visible) {
    for (var child = element.firstChild; child; child = child.nextSibling) {
        if (child.nodeType === Node.TEXT_NODE) {
            if (visible) this.addText(child, whiteSpace);
            continue;
        }
        if (child.nodeType !== Node.ELEMENT_NODE) continue;
        if (child.nodeName === 'BR') {
            this.lineBreak();
            continue;
        }
        var style = window.getComputedStyle(child);
        var display = style.display;
        if (display === 'none') continue;
        var block = display.lastIndexOf('inline', 0) !== 0 && display !== 'contents';
        if (block) this.lineBreak();
        if (REPLACED[child.nodeName]) {
            if (!block) this.beforeText();
        } else {
            this.addChildren(child, style.whiteSpace, style.visibility === 'visible');
        }
        if (block) this.lineBreak();
    }
};

ShownText.prototype.text = function() {
    return this.parts.join('').replace(/\u00a0/g, ' ');
};

// The part of the document that shows text[start, end), looking from
// segment s on (matches come in order): [segment of its end, static range].
ShownText.prototype.range = function(start, end, s) {
    var count = this.node.length;
    while (s < count - 1 && this.shownEnd[s] <= start) ++s;
    var startNode = this.node[s], startOffset = this.rawAt(s, start, false);
    while (s < count - 1 && this.shownEnd[s] < end) ++s;
    return [
        s, new StaticRange({
            startContainer: startNode,
            startOffset: startOffset,
            endContainer: this.node[s],
            endOffset: this.rawAt(s, end, true)
        })
    ];
};

// The raw offset in segment s of shown position at: the start of a
// collapsed run when it begins there, its end when it ends there.
ShownText.prototype.rawAt = function(s, at, isEnd) {
    var shownLength = this.shownEnd[s] - this.shownStart[s];
    if (shownLength === this.rawEnd[s] - this.rawStart[s])  // copied as it stands
        return this.rawStart[s] + Math.min(Math.max(at - this.shownStart[s], 0), shownLength);
    return isEnd ? this.rawEnd[s] : this.rawStart[s];
};

// Matches are highlighted by the page's own highlight painting: the document
// is not changed, so nothing has to be laid out again.
// The selected match has a highlight of its own, painted over the others, so
// that it shows also while the page does not have the focus.
var HIGHLIGHT = 'statora-find';
var CURRENT = 'statora-find-current';

function Finder() {
    this.ran = false;   // whether a find ran in this document
    this.matches = [];  // the static range of each match, in document order
    var style = document.createElement('style');
    style.textContent =
        '::highlight(' + HIGHLIGHT + ') { background-color: #ffff00; color: #000000; }' +
        '::highlight(' + CURRENT + ') { background-color: #ff9632; color: #000000; }';
    (document.head || document.documentElement).appendChild(style);
}

// WebKitGTK does not repaint every area of a highlight that is dropped: parts
// of it stay on screen until the page scrolls. A change of the body's outline,
// which is transparent, makes it repaint the whole body.
function repaintBody() {
    if (!document.body) return;
    var style = document.body.style;
    style.outline = style.outline ? '' : '1px solid transparent';
}

Finder.prototype.find = function(needle) {
    var painted = CSS.highlights.has(HIGHLIGHT) || CSS.highlights.has(CURRENT);
    CSS.highlights.delete(HIGHLIGHT);
    CSS.highlights.delete(CURRENT);
    if (painted) repaintBody();
    window.getSelection().removeAllRanges();
    this.matches = [];
    this.ran = true;
    if (!needle || !document.body) return 0;
    var shown = new ShownText();
    var body = window.getComputedStyle(document.body);
    shown.addChildren(document.body, body.whiteSpace, body.visibility === 'visible');
    var text = lower(shown.text()), key = lower(needle.replace(/\u00a0/g, ' '));

    var highlight = new Highlight(), s = 0;
    for (var at = text.indexOf(key); at !== -1; at = text.indexOf(key, at + key.length)) {
        var found = shown.range(at, at + key.length, s);
        s = found[0];
        highlight.add(found[1]);
        this.matches.push(found[1]);
    }
    CSS.highlights.set(HIGHLIGHT, highlight);
    if (this.matches.length) this.select(0);
    return this.matches.length;
};

Finder.prototype.select = function(k) {
    if (!this.ran) return -2;
    if (k < 0 || k >= this.matches.length) return -1;
    var match = this.matches[k], range = document.createRange();
    range.setStart(match.startContainer, match.startOffset);
    range.setEnd(match.endContainer, match.endOffset);
    var selection = window.getSelection();
    selection.removeAllRanges();
    selection.addRange(range);
    var current = new Highlight(match);
    current.priority = 1;
    CSS.highlights.set(CURRENT, current);
    scrollIntoMiddle(range);
    return k;
};

// Scrolls the page so that the range shows in the middle of the view. The
// page's own scrolling of an element does it: a distance measured in the page
// and given to window.scrollBy falls short in a zoomed page on WebKitGTK. The
// element is a box laid over the range, out of the flow and unseen, and taken
// away at once; the text is not touched, so the matches' ranges stay valid.
function scrollIntoMiddle(range) {
    var box = range.getBoundingClientRect();
    var marker = document.createElement('div');
    marker.style.cssText = 'position:absolute;visibility:hidden;pointer-events:none;' +
        'margin:0;padding:0;border:0;left:0;top:0;width:1px;height:1px';
    (document.body || document.documentElement).appendChild(marker);
    // Where the marker's containing block begins, in the units of box.
    var origin = marker.getBoundingClientRect();
    marker.style.left = (box.left - origin.left) + 'px';
    marker.style.top = (box.top - origin.top) + 'px';
    marker.style.width = Math.max(box.width, 1) + 'px';
    marker.style.height = Math.max(box.height, 1) + 'px';
    marker.scrollIntoView({block: 'center', inline: 'nearest'});
    marker.remove();
}

return new Finder();
})()
