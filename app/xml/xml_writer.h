#pragma once
// Builds a document's text front to back, for files written in one go (the
// profile). The text is exactly what the document's own editing gives for
// the same calls in the same order (CXmlDocument::AppendElement,
// SetAttribute on the new element, EnterElement, LeaveElement): every
// element on a line of its own, an element without content as an
// empty-element tag. It keeps no index, so a large file costs only its text;
// with a sink, only a piece of it.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class XmlWriter {
 public:
  // Takes the text written so far; false when it could not be kept.
  using Sink = std::function<bool(std::u16string_view)>;

  // Appends to `text`, which holds what comes before (a declaration).
  explicit XmlWriter(std::u16string& text) : m_text(text) {}
  // The same, handing the text to `sink` and emptying it at the start of an
  // element once it holds `pieceUnits`; Finish hands on the rest.
  XmlWriter(std::u16string& text, Sink sink, std::size_t pieceUnits)
      : m_text(text), m_sink(std::move(sink)), m_pieceUnits(pieceUnits) {}

  // A new element after the current one (or as the first child of the
  // parent entered last); it becomes current. Names are kept as views: they
  // must outlive the writer. False, as the document's, once the text would
  // pass what the document can index.
  bool AppendElement(std::u16string_view name);
  // An attribute of the element appended last, before any child of it; the
  // value is escaped as the document escapes it.
  bool SetAttribute(std::u16string_view name, std::u16string_view value);
  bool SetAttribute(std::u16string_view name, int value);
  // The attributes written so far to the element appended last, as text
  // (" name=\"value\"" each); empty once its start tag has ended. A view
  // into the text: valid until the next call.
  std::u16string_view WrittenAttributes() const;
  // Appends attributes as WrittenAttributes gave them for an earlier
  // element: a file that repeats one element thousands of times formats its
  // attributes once.
  bool CopyAttributes(std::u16string_view written);
  // The current element becomes the parent; no element is current.
  void EnterElement();
  // The parent becomes current again; false at the top.
  bool LeaveElement();
  // Ends every element still open, and hands the rest to the sink; false
  // when the sink refused a piece.
  bool Finish();

 private:
  struct Open {
    std::u16string_view name;
    bool hasChildren = false;
  };
  // Ends the current element's start tag when it got no child.
  void EndCurrent();
  bool HasRoomFor(std::size_t chars) const;
  // Hands the text to the sink once it holds a piece (or whatever it holds).
  bool HandOn(std::size_t atLeast);

  std::u16string& m_text;
  Sink m_sink;
  std::size_t m_pieceUnits = 0;
  std::size_t m_handedOn = 0;  // units the sink has taken
  bool m_sinkFailed = false;
  std::vector<Open> m_parents;
  Open m_current;
  std::size_t m_attributesAt = 0;  // where the current element's attributes begin
  bool m_currentOpen = false;  // "<name attributes" written, not yet ended
  bool m_haveCurrent = false;
};
