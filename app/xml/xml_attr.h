#pragma once
// Scanning a start tag for one attribute (library-internal).

#include <string_view>

struct XmlAttrHit {
  bool found = false;
  bool bare = false;      // written without "=": the value is the name itself
  int valueOffset = 0;    // the value without its quotes
  int valueLength = 0;
  int replaceOffset = 0;  // the value with its quotes, as an edit replaces it
  int replaceLength = 0;
  int insertAt = 0;       // end of the last token before the tag's closing "/" or ">"
};

// tagOffset: the "<" of the tag. The first token is passed over as the tag name.
XmlAttrHit XmlScanAttribute(std::u16string_view text, int tagOffset, std::u16string_view name,
                            bool ignoreCase);
