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

// The attributes of a start tag one after the other, each found as
// XmlScanAttribute finds it (a value without a name is passed over).
class XmlAttrScanner {
 public:
  struct Attr {
    int nameOffset = 0, nameLength = 0;
    XmlAttrHit hit;  // found, bare, value and replace fields
  };
  XmlAttrScanner(std::u16string_view text, int tagOffset);
  // The next attribute; false at the end of the tag.
  bool Next(Attr& attr);
  // End of the last token so far: where a new attribute goes.
  int InsertAt() const { return insertAt_; }

 private:
  int SkipSpace(int p) const;
  void ReadValue(int& p, int& start, int& end) const;

  std::u16string_view text_;
  int p_ = 0;
  int insertAt_ = 0;
};
