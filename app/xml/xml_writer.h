#pragma once
// Builds a document's file front to back, for files written in one go (the
// profile): the UTF-8 bytes that the document's own editing gives for the
// same calls in the same order (CXmlDocument::AppendElement, SetAttribute on
// the new element, EnterElement, LeaveElement), as its save writes them.
// Every element on a line of its own, an element without content as an
// empty-element tag. It keeps no index and no UTF-16 text, so a large file
// costs only its bytes; with a sink, only a piece of them.

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class XmlWriter {
 public:
  // Takes the bytes written so far; false when they could not be kept.
  using Sink = std::function<bool(std::string_view)>;

  // Keeps every byte: Bytes() gives the file.
  XmlWriter();
  // Hands the bytes to `sink` at the start of an element once they are
  // `pieceBytes`, in whole multiples of it (one, as a rule): pieces of whole
  // pages stay whole pages in the file. Finish hands on the rest.
  XmlWriter(Sink sink, std::size_t pieceBytes);
  ~XmlWriter();
  XmlWriter(const XmlWriter&) = delete;
  XmlWriter& operator=(const XmlWriter&) = delete;

  // Bytes that come before the root as they are (a declaration).
  void AppendRaw(std::string_view bytes);
  // A new element after the current one (or as the first child of the
  // parent entered last); it becomes current. Names are kept as views: they
  // must outlive the writer. False once the file would pass what a load
  // reads.
  bool AppendElement(std::u16string_view name);
  // An attribute of the element appended last, before any child of it; the
  // value is escaped as the document escapes it.
  bool SetAttribute(std::u16string_view name, std::u16string_view value);
  bool SetAttribute(std::u16string_view name, int value);
  // The attributes written so far to the element appended last, as bytes
  // (" name=\"value\"" each); empty once its start tag has ended. A view
  // into the bytes: valid until the next call.
  std::string_view WrittenAttributes() const;
  // Appends attributes as WrittenAttributes gave them for an earlier
  // element, kept apart (a view into this writer may move as it grows): a
  // file that repeats one element thousands of times formats its attributes
  // once.
  bool CopyAttributes(std::string_view written);
  // The current element becomes the parent; no element is current.
  void EnterElement();
  // The parent becomes current again; false at the top.
  bool LeaveElement();
  // Ends every element still open, and hands the rest to the sink; false
  // when the sink refused a piece.
  bool Finish();
  // The bytes not handed on: without a sink, all of them.
  std::string_view Bytes() const { return {m_buffer.get(), Used()}; }

 private:
  struct Open {
    std::u16string_view name;
    bool hasChildren = false;
  };
  // The checks of every step are inline (a profile has 10^6 steps); what
  // they rarely call is not.
  std::size_t Used() const { return static_cast<std::size_t>(m_end - m_buffer.get()); }
  bool HasRoomFor(std::size_t bytes) const;
  // Where the next `bytes` go; Grow makes room for a step larger than what is left.
  char* Room(std::size_t bytes);
  char* Grow(std::size_t bytes);
  template <class... Parts>
  void Append(const Parts&... parts);
  // Ends the current element's start tag when it got no child.
  void EndCurrent();
  // Hands the whole pieces written to the sink (GiveToSink), or with `all`
  // every byte.
  bool HandOn(bool all);
  bool GiveToSink(bool all);

  std::unique_ptr<char[]> m_buffer;
  char* m_end = nullptr;    // after the last byte written
  char* m_limit = nullptr;  // the end of the buffer
  Sink m_sink;
  std::size_t m_pieceBytes = 0;
  std::size_t m_handedOn = 0;  // bytes the sink has taken
  bool m_sinkFailed = false;
  std::vector<Open> m_parents;
  Open m_current;
  std::size_t m_attributesAt = 0;  // where the current element's attributes begin
  bool m_currentOpen = false;  // "<name attributes" written, not yet ended
  bool m_haveCurrent = false;
};
