// The feeds of the weather page: the item descriptions of an RSS document
// (rss/channel/item/description, found by element name, so whitespace and
// other nodes between them change nothing), and the simple markup they are
// shown with: no scripts, styles, frames, forms, images or links, and no
// attributes; only text and a few plain tags. Pure functions of their input,
// fuzzed (tests/fuzz/fuzz_rss.cpp).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace info {

// The descriptions of the feed's items in document order (an item without
// one gives an empty text); nothing when the text is not an RSS document
// (not well-formed XML, elements nested deeper than 256 levels, or no rss
// element with a channel). The document is read iteratively, whatever its
// depth.
std::optional<QStringList> RssDescriptions(const QByteArray& xml);

// The most levels of markup a description keeps, and the most tables one in
// another (the text view's layout time grows fast with the nesting, with
// tables' the fastest); deeper elements are shown as their text. A table
// keeps its tags only with room for its rows and cells within the bound.
inline constexpr int kMaxMarkupDepth = 32;
inline constexpr int kMaxTableDepth = 4;
// The most items of one list that keep their tags (the text view's time
// grows with the square of a list's items); later items are shown as text,
// each on a line of its own.
inline constexpr int kMaxListItems = 100;

// An HTML fragment reduced to simple markup: the tags b, i, u, em, strong,
// p, br, ul, ol, li, h1-h4, div, span, table, tr, td, th without attributes,
// nested properly and no deeper than the bounds above. An end tag closes
// what was opened inside its element, a stray end tag is dropped (a stray
// </p> is an empty paragraph, as in HTML), what is still open is closed at
// the end; end tags HTML lets out are implied (a cell ends at the next cell
// or row of its table, a row at the next row, an item at the next item of
// its list, a paragraph at the next paragraph or block), an element written
// as <div/> ends where it starts, and rows and cells outside a table are no
// elements. Text a kept table or row holds outside a cell gets a cell of
// its own (the text view would drop it). Markup past the bounds is shown as
// its text, each of its blocks (paragraphs, items, rows, cells ...) on a
// line of its own. Text after a block starts a line of its own, as in HTML,
// and words with only inline markup between them stay on one line, also
// after an empty block. Script, style and the like are dropped with their
// content; every other tag is dropped, its text kept (a block among them,
// such as blockquote, pre or h5, still on a line of its own, and each line
// of preformatted text too). A '>' in a quoted attribute value does not end
// its tag. One pass over the text, whatever it holds.
QString SimpleMarkup(const QString& html);

// The document the page shows: the items' descriptions in simple markup,
// each item starting a line of its own; what an item leaves open ends with
// it.
QString FeedDocument(const QStringList& descriptions);

} // namespace info
