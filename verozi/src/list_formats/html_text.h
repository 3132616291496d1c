// The text of a flashcard program's HTML field: what a reader of the card
// sees, as a list can hold it.
#pragma once

#include <string>
#include <string_view>

namespace verozi::list_formats {

struct html_text {
  std::string text;  // UTF-8
  bool changed = false;
  bool image = false;  // the field showed a picture (<img ...>)
};

// Entities become their characters, <br> and the block tags a blank, other
// tags and [sound:...] references nothing. Of a card's back as "Cards in
// plain text" writes it (the front, <hr id=answer>, the answer), the answer.
html_text text_of_html(std::string_view html);

// A text that holds markup no one types into a plain list: a tag the
// flashcard programs write (<br>, <div>, </b>, ...) or an entity (&nbsp;,
// &amp;, &#39; ...).
bool looks_like_html(std::string_view text);

}  // namespace verozi::list_formats
