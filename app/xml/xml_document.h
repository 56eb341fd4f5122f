#pragma once
// The program's own XML document: the whole text held as UTF-16, and beside it
// an index of the elements (offsets into the text and tree links). Names and
// values are never copied out: they are read from the text where the index
// points, and edits rewrite the text in place and shift the offsets behind.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Bits of XmlElementRecord::m_nFlags.
inline constexpr uint32_t XML_RECORD_FIRST_CHILD = 1u << 19;    // first child of its parent
inline constexpr uint32_t XML_RECORD_NO_END_TAG = 1u << 20;     // closed by the parser as unended
inline constexpr uint32_t XML_RECORD_ERROR = 1u << 21;          // an error was found inside
inline constexpr uint32_t XML_RECORD_NOT_WELL_FORMED = 1u << 23;  // record 0 only

// One element of the index. Record 0 stands for the document itself.
struct XmlElementRecord {
  int32_t m_nOffset;       // offset of the element's "<"
  int32_t m_nSpan;         // from "<" to the last ">" of the element
  int32_t m_nStartTagLen;  // length of the start (or empty-element) tag
  int32_t m_nEndTagLen;    // length of the end tag; 0 when there is none
  int32_t m_nLevel;        // nesting level; top-level elements have 0
  uint32_t m_nFlags;       // XML_RECORD_* bits
  int32_t m_nParent;       // 0 for a top-level element
  int32_t m_nFirstChild;   // 0 none
  int32_t m_nNext;         // next sibling; 0 for the last
  int32_t m_nPrev;         // previous sibling; the first child's holds the last child
};

// Records kept in blocks of 65,536 so that a record's address stays put while
// later blocks are added (only the last block moves while it grows).
class XmlElementIndex {
 public:
  static constexpr int kBlockRecords = 65536;

  XmlElementIndex() = default;
  XmlElementIndex(const XmlElementIndex&) = delete;
  XmlElementIndex& operator=(const XmlElementIndex&) = delete;

  XmlElementRecord& operator[](int i) { return m_blocks[static_cast<size_t>(i) >> 16][i & 0xFFFF]; }
  const XmlElementRecord& operator[](int i) const {
    return m_blocks[static_cast<size_t>(i) >> 16][i & 0xFFFF];
  }
  int Capacity() const { return m_nCapacity; }
  int BlockCount() const { return static_cast<int>((m_nCapacity + kBlockRecords - 1) / kBlockRecords); }
  // Grows until at least n records fit.
  void EnsureCapacity(int n);
  void Release();

 private:
  // One growth step toward n records; never adds more than one block.
  void Grow(int n);

  std::vector<std::unique_ptr<XmlElementRecord[]>> m_blocks;  // block table
  int m_nCapacity = 0;
};

// The attributes of one start tag, scanned once, for readers that take
// several of them: values as GetAttribute gives them. Views into the
// document's text, valid until the text changes.
class XmlAttributes {
 public:
  // Decoded; empty when the tag has no attribute of that name.
  std::u16string Get(std::u16string_view name) const;
  // The value as written (entities not decoded); nullopt when absent.
  std::optional<std::u16string_view> Find(std::u16string_view name) const;
  // The text the scan read: from the tag's "<" to the character that ended
  // its attributes. Another tag that begins with this text has the same
  // attributes. Empty when the scan ran to the end of the text (more text
  // after it would read on).
  std::u16string_view ScannedText() const { return m_scanned; }

 private:
  friend class CXmlDocument;
  // Left uninitialised until added: a tag is read on every element.
  struct Entry {
    const char16_t* name;
    const char16_t* value;
    int nameLength;
    int valueLength;
  };
  void Add(const Entry& e) {
    if (m_count < kInPlace) {
      m_first[m_count++] = e;
    } else {
      m_more.push_back(e);
    }
  }

  // Tags of the profile have up to seven attributes: kept in place.
  static constexpr std::size_t kInPlace = 8;
  Entry m_first[kInPlace];
  std::size_t m_count = 0;
  std::vector<Entry> m_more;
  std::u16string_view m_scanned;
};

// A file saved as UTF-8 without a mark, its bytes handed over piece by piece
// as they are built, so that a large text is never held whole. As SaveFile, it
// writes a temporary file that replaces the old one only in Commit: a save
// that fails part way, or is never committed, leaves the old file as it was.
// Both replace only a regular file, or make a new one: through a symbolic
// link, the file the link names, also one not there yet, the link kept; a
// link that cannot be followed there, or that the system would not follow
// (another user's in a shared folder such as /tmp), fails the save.
// Open refuses what it may not replace (a FIFO, a device, a folder) and a
// path it cannot follow to its end (platform::FindSaveTarget), and Commit
// refuses what was put there since; either leaves it as it is.
class XmlFileSaver {
 public:
  XmlFileSaver();
  ~XmlFileSaver();
  XmlFileSaver(const XmlFileSaver&) = delete;
  XmlFileSaver& operator=(const XmlFileSaver&) = delete;

  bool Open(std::u16string_view path);
  // The next bytes of the file, as they are (XmlWriter gives them as the
  // document's save would).
  bool Write(std::string_view bytes);
  // Puts the file on the disk and in place of the old one; false after any
  // failure before.
  bool Commit();

 private:
  struct File;
  bool Fail();

  std::unique_ptr<File> m_file;
  bool m_failed = false;
};

class CXmlDocument {
 public:
  // File flags: the byte-order mark a file has or gets.
  static constexpr int FILE_UTF16LE_BOM = 0x01;
  static constexpr int FILE_UTF8_BOM = 0x04;
  static constexpr int FILE_UTF16BE_BOM = 0x80;

  // Entry flags of AddResult: which attribute names the value and the numbers take.
  static constexpr int LOG_COUNT = 0x01;     // number 1 as "count"
  static constexpr int LOG_TYPE = 0x02;      // value as "type"
  static constexpr int LOG_N = 0x04;         // number 1 as "n"
  static constexpr int LOG_ENCODING = 0x08;  // value as "encoding"
  static constexpr int LOG_LENGTH = 0x10;    // number 1 as "length"
  static constexpr int LOG_FIND = 0x20;      // set attributes on the first entry of that name
  static constexpr int LOG_MSG = 0x40;       // value as "msg"

  static constexpr size_t kLogLimit = 1000;

  CXmlDocument();
  explicit CXmlDocument(std::u16string_view text);
  ~CXmlDocument();
  CXmlDocument(const CXmlDocument&) = delete;
  CXmlDocument& operator=(const CXmlDocument&) = delete;

  // Replaces the text (none: empty, index released), empties the log and parses.
  bool SetText();
  bool SetText(std::u16string_view text);
  // Rebuilds the index from m_strText; returns IsWellFormed().
  bool ParseText();
  bool IsWellFormed() const;

  // Appends one entry to a result log (an XML text of empty elements).
  static void AddResult(std::u16string& log, std::u16string_view entry,
                        std::optional<std::u16string_view> value, int flags, int number1,
                        int number2);

  // Navigation.
  bool FindNextElement(std::u16string_view name);
  void EnterElement();
  bool LeaveElement();
  // Back to the top: no parent, no current element.
  void ResetPosition();

  // Attributes of the current element (decoded) and of any element (escaped).
  std::u16string GetAttribute(std::u16string_view name) const;
  XmlAttributes GetAttributes() const;
  bool SetAttribute(int record, std::u16string_view name, std::u16string_view value);
  bool SetAttribute(int record, std::u16string_view name, int value);

  // Inserts "<name/>" after the current element (or as the parent's last child).
  bool AppendElement(std::u16string_view name);

  // Files: the text in the encoding that the byte-order mark or the declaration gives.
  static bool LoadFile(std::u16string_view path, int* flags, std::u16string* log,
                       std::u16string& text);
  static bool SaveFile(std::u16string_view path, std::u16string_view text, int* flags,
                       std::u16string* log);

  // Reading the index.
  const XmlElementRecord& Record(int i) const { return m_index[i]; }
  int RecordCount() const { return m_nNextFree; }
  std::u16string GetElementName(int record) const;

  // Helpers of the attribute and encoding rules.
  static std::u16string DecodeValue(std::u16string_view value);
  static std::u16string EscapeValue(std::u16string_view value);
  static unsigned CodePageFromName(std::u16string_view name);  // 0 = not in the table
  static bool IsUtf8(std::string_view bytes);
  static std::u16string DeclaredEncoding(std::u16string_view text);

  std::u16string m_strText;
  std::u16string m_strLog;
  int m_nParent = 0;
  int m_nCurrent = 0;
  int m_nChild = 0;
  int m_nNextFree = 0;
  int m_nNodeKind = 0;
  int m_nFlags = 0;
  XmlElementIndex m_index;

 private:
  int TakeRecord();
  void Log(std::u16string_view entry, std::optional<std::u16string_view> value, int flags,
           int number1, int number2);
  bool AppendElementImpl(std::u16string_view name, bool logEntry);
  void ShiftBehind(int record, int delta);
  void ShiftDescendants(int record, int delta);
  int LastChild(int record) const;
  void Replace(int offset, int length, std::u16string_view with);

  bool m_bQuiet = false;  // a log's own scratch document logs nothing
  std::u16string m_strScratch;  // what an edit inserts
};
