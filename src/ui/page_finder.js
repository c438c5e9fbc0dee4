// Finding text in a page as the reader sees it. This file is one expression:
// the finder object, made once per document and kept in window.statoraFinder.
//
//   find(needle)  removes the highlighting of an earlier find; for a needle
//                 that is not empty, highlights every match, selects the first
//                 and returns the number of matches.
//   select(k)     selects match k and brings it into view; returns k, -1 when
//                 there is no match k, -2 when no find ran in this document.
//
// Matching works on the shown text, not on the source: white space collapsed
// as the page shows it, a no-break space read as a space, a line break between
// blocks (paragraphs, list items, headings, table cells) and at <br>, so that
// no match spans two of them, and nothing of hidden elements. Letter case is
// ignored. A match may cross inline markup (<b>, <a>): it is then highlighted
// in several marks, which carry the same number.
(function () {
  'use strict';

  // Elements shown as a box of their own, without text to match.
  var REPLACED = {IMG: 1, INPUT: 1, SELECT: 1, TEXTAREA: 1, VIDEO: 1, AUDIO: 1, IFRAME: 1,
                  OBJECT: 1, EMBED: 1, CANVAS: 1, svg: 1, math: 1};
  var COLLAPSIBLE = /[ \t\n\r\f]+/g;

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

  ShownText.prototype.segment = function (node, from, to, shown) {
    this.parts.push(shown);
    this.node.push(node);
    this.shownStart.push(this.length);
    this.length += shown.length;
    this.shownEnd.push(this.length);
    this.rawStart.push(from);
    this.rawEnd.push(to);
  };

  // A space is shown only between two pieces of text on the same line.
  ShownText.prototype.beforeText = function () {
    if (this.space) this.segment(this.space[0], this.space[1], this.space[2], ' ');
    this.space = null;
    this.lineHasText = true;
  };

  ShownText.prototype.lineBreak = function () {
    this.space = null;
    if (!this.lineHasText) return;
    this.parts.push('\n');
    this.length += 1;
    this.lineHasText = false;
  };

  ShownText.prototype.addText = function (node, whiteSpace) {
    var data = node.data;
    if (!data.length) return;
    if (whiteSpace === 'pre' || whiteSpace === 'pre-wrap' || whiteSpace === 'break-spaces') {
      this.beforeText();
      this.segment(node, 0, data.length, data);
      return;
    }
    var at = 0, run;
    COLLAPSIBLE.lastIndex = 0;
    while ((run = COLLAPSIBLE.exec(data)) !== null) {
      if (run.index > at) {
        this.beforeText();
        this.segment(node, at, run.index, data.substring(at, run.index));
      }
      at = run.index + run[0].length;
      if (whiteSpace === 'pre-line' && run[0].indexOf('\n') !== -1)
        this.lineBreak();
      else if (this.lineHasText && !this.space)
        this.space = [node, run.index, at];
    }
    if (at < data.length) {
      this.beforeText();
      this.segment(node, at, data.length, data.substring(at));
    }
  };

  ShownText.prototype.addChildren = function (element, whiteSpace, visible) {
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

  ShownText.prototype.text = function () {
    return this.parts.join('').replace(/\u00a0/g, ' ');
  };

  // Appends to out the raw pieces [node, from, to] that show text[start, end),
  // starting the look-up at segment s (matches come in order); returns the
  // segment where the next look-up may start.
  ShownText.prototype.pieces = function (start, end, s, out) {
    var count = this.node.length, first = out.length;
    while (s < count && this.shownEnd[s] <= start) ++s;
    for (var t = s; t < count && this.shownStart[t] < end; ++t) {
      var node = this.node[t], from = this.rawStart[t], to = this.rawEnd[t];
      if (this.shownEnd[t] - this.shownStart[t] === to - from) {  // copied as it stands
        from += Math.max(start - this.shownStart[t], 0);
        to -= Math.max(this.shownEnd[t] - end, 0);
      }
      var last = out.length > first ? out[out.length - 1] : null;
      if (last && last[0] === node && last[2] === from)
        last[2] = to;
      else
        out.push([node, from, to]);
    }
    return s;
  };

  function Finder() {
    this.ran = false;   // whether a find ran in this document
    this.matches = [];  // per match, its marks in document order
  }

  Finder.prototype.clear = function () {
    var parents = [];
    for (var m = 0; m < this.matches.length; ++m) {
      var marks = this.matches[m];
      for (var i = 0; i < marks.length; ++i) {
        var mark = marks[i], parent = mark.parentNode;
        if (!parent) continue;
        while (mark.firstChild) parent.insertBefore(mark.firstChild, mark);
        parent.removeChild(mark);
        if (parents[parents.length - 1] !== parent) parents.push(parent);
      }
    }
    for (var p = 0; p < parents.length; ++p) parents[p].normalize();
    this.matches = [];
    window.getSelection().removeAllRanges();
  };

  Finder.prototype.find = function (needle) {
    this.clear();
    this.ran = true;
    if (!needle || !document.body) return 0;
    var shown = new ShownText();
    var body = window.getComputedStyle(document.body);
    shown.addChildren(document.body, body.whiteSpace, body.visibility === 'visible');
    var text = lower(shown.text()), key = lower(needle.replace(/\u00a0/g, ' '));

    var pieces = [], firstPiece = [], s = 0;
    for (var at = text.indexOf(key); at !== -1; at = text.indexOf(key, at + key.length)) {
      firstPiece.push(pieces.length);
      s = shown.pieces(at, at + key.length, s, pieces);
    }
    firstPiece.push(pieces.length);

    // Back to front: splitting a text node keeps the offsets before the split.
    var count = firstPiece.length - 1;
    var matches = new Array(count);
    for (var m = count - 1; m >= 0; --m) {
      var marks = [];
      for (var p = firstPiece[m + 1] - 1; p >= firstPiece[m]; --p) {
        var node = pieces[p][0], from = pieces[p][1], to = pieces[p][2];
        if (to < node.data.length) node.splitText(to);
        if (from > 0) node = node.splitText(from);
        var mark = document.createElement('mark');
        mark.setAttribute('data-statora-find', m);
        node.parentNode.replaceChild(mark, node);
        mark.appendChild(node);
        marks.push(mark);
      }
      matches[m] = marks.reverse();
    }
    this.matches = matches;
    if (count) this.select(0);
    return count;
  };

  Finder.prototype.select = function (k) {
    if (!this.ran) return -2;
    if (k < 0 || k >= this.matches.length) return -1;
    var marks = this.matches[k];
    var range = document.createRange();
    range.setStartBefore(marks[0]);
    range.setEndAfter(marks[marks.length - 1]);
    var selection = window.getSelection();
    selection.removeAllRanges();
    selection.addRange(range);
    marks[0].scrollIntoView({block: 'center'});
    return k;
  };

  return new Finder();
})()
