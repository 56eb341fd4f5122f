// Encodings and file I/O of the XML document.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "app/xml/xml_attr.h"
#include "app/xml/xml_document.h"
#include "app/xml/xml_tokenizer.h"
#include "platform/core/codepage.h"
#include "platform/core/file.h"

namespace {

struct CodePageName {
  const char* name;
  unsigned codePage;
};

constexpr CodePageName kCodePages[] = {
#include "app/xml/xml_codepages.inc"
};

constexpr int kModeRead = 0x10000;
constexpr int kModeWrite = 0x20000;
constexpr int kMarkBits = CXmlDocument::FILE_UTF16LE_BOM | CXmlDocument::FILE_UTF8_BOM |
                          CXmlDocument::FILE_UTF16BE_BOM;
// Files at least this long are refused: the index addresses 31-bit offsets.
constexpr long long kMaxFileBytes = 1LL << 31;
// A saved file's bytes go toward the disk in steps of this many.
constexpr long long kWriteBackBytes = 4LL << 20;

struct ByteOrderMark {
  const char* bytes;
  int length;
  const char16_t* encoding;
  int flag;
  int unitWidth;
};

constexpr ByteOrderMark kMarks[] = {
    {"\xEF\xBB\xBF", 3, u"UTF-8", CXmlDocument::FILE_UTF8_BOM, 1},
    {"\xFF\xFE", 2, u"UTF-16LE", CXmlDocument::FILE_UTF16LE_BOM, 2},
    {"\xFE\xFF", 2, u"UTF-16BE", CXmlDocument::FILE_UTF16BE_BOM, 2},
};

std::u16string Widen(std::string_view s) { return platform::Utf8ToWide(s); }

char16_t AsciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

// The state of one load or save.
struct XmlTextFile {
  int m_file = -1;
  int m_nFlags = 0;
  long long m_nBytes = 0;
  long long m_nFileLength = 0;
  long long m_nPosition = 0;
  int m_nUnitWidth = 1;
  long long m_nUnits = 0;
  std::u16string m_strLog;
  std::u16string m_strEncoding;

  // For a save: the new file, and the file it replaces.
  platform::ReplacementFile m_replacement;
  // Bytes written to the new file; those sent toward the disk already.
  long long m_nWritten = 0;
  long long m_nWriteBackFrom = 0;
  std::string m_pieceBytes;  // one piece of the text converted, kept for the next
  std::string m_targetPath;

  // A new file not put in place goes with m_replacement.
  ~XmlTextFile() {
    if (m_file >= 0) ::close(m_file);
  }

  void Log(std::u16string_view entry, std::optional<std::u16string_view> value, int flags,
           long long n1, int n2 = -1) {
    CXmlDocument::AddResult(m_strLog, entry, value, flags, static_cast<int>(std::min<long long>(n1, INT_MAX)),
                            n2);
  }

  void FileError(int err) {
    std::string msg = platform::SystemErrorText(err);
    size_t cut = msg.find_first_of("\r\n");
    if (cut != std::string::npos) msg.resize(cut);
    std::u16string text = Widen(msg);
    if (text.size() >= 100) text.clear();
    Log(u"file_error", std::u16string_view(text), CXmlDocument::LOG_MSG | CXmlDocument::LOG_N, err);
  }

  bool OpenRead(const std::string& path) {
    long long size = 0;
    m_file = platform::OpenRegularFile(path, &size);
    if (m_file < 0) {
      FileError(errno);
      return false;
    }
    if (size >= kMaxFileBytes) {
      FileError(EFBIG);
      return false;
    }
    m_nFileLength = size;
    return true;
  }

  // Reads up to count bytes at the current position into out; got: how many
  // (fewer when the file got shorter meanwhile).
  bool Read(char* out, size_t count, size_t& got) {
    got = 0;
    const long long n = platform::ReadUpTo(m_file, out, count);
    if (n < 0) {
      FileError(errno);
      return false;
    }
    got = static_cast<size_t>(n);
    return true;
  }
  bool Read(long long count, std::string& out) {
    out.resize(static_cast<size_t>(count));
    size_t got = 0;
    if (!Read(out.data(), out.size(), got)) return false;
    out.resize(got);
    return true;
  }

  // Opens a new file beside the target; it replaces the target in Commit.
  bool OpenWrite(const std::string& path) {
    // Replace or make what a symbolic link names, not the link; a link that
    // cannot be followed to a file, or to a new name in a folder that is
    // there, fails the save and stays. Only a regular file is replaced: a
    // FIFO, a device or a folder stays what it is, as a load refuses them.
    if (!platform::FindSaveTarget(path, &m_targetPath) || !platform::MaySaveOver(m_targetPath)) {
      FileError(errno);
      return false;
    }
    // A file that may not be written stays as it is, as if it had been
    // opened for writing in place.
    if (::access(m_targetPath.c_str(), F_OK) == 0 && ::access(m_targetPath.c_str(), W_OK) != 0) {
      FileError(errno);
      return false;
    }
    std::string dir = ".";
    std::string base = m_targetPath;
    size_t slash = m_targetPath.rfind('/');
    if (slash != std::string::npos) {
      dir = m_targetPath.substr(0, slash == 0 ? 1 : slash);
      base = m_targetPath.substr(slash + 1);
    }
    if (base.size() > 100) base.resize(100);  // the temporary name must fit too
    static std::atomic<unsigned> counter{0};
    int err = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string temp = dir + "/." + base + "." + std::to_string(::getpid()) + "." +
                         std::to_string(counter.fetch_add(1)) + ".tmp";
      if (m_replacement.Create(temp, m_targetPath, 0666)) {
        struct stat st {};
        if (::stat(m_targetPath.c_str(), &st) == 0) ::fchmod(m_replacement.Descriptor(), st.st_mode & 07777);
        return true;
      }
      err = errno;
      if (err != EEXIST) break;
    }
    FileError(err);
    return false;
  }

  bool Write(std::string_view bytes) {
    if (!m_replacement.Write(bytes)) {
      FileError(errno);
      return false;
    }
    m_nWritten += static_cast<long long>(bytes.size());
    StartWriteBack();
    return true;
  }

  // Sends what a large file has written so far toward the disk while more is
  // written, so that the fsync before the rename waits only for the rest. A
  // hint: the fsync alone makes the file durable.
  void StartWriteBack() {
#if defined(__linux__)
    if (m_nWritten - m_nWriteBackFrom < kWriteBackBytes) return;
    ::sync_file_range(m_replacement.Descriptor(), m_nWriteBackFrom, m_nWritten - m_nWriteBackFrom,
                      SYNC_FILE_RANGE_WRITE);
    m_nWriteBackFrom = m_nWritten;
#endif
  }

  bool Flush() {
    if (m_replacement.Sync()) return true;
    FileError(errno);
    return false;
  }

  // Closes the file read, or the new file written.
  bool Close() {
    int fd = m_file;
    m_file = -1;
    if ((fd >= 0 && ::close(fd) != 0) || !m_replacement.Close()) {
      FileError(errno);
      return false;
    }
    return true;
  }

  // Puts the written file in place of the target. What is at the target is
  // checked again, as a FIFO, a device or a folder may have been put there
  // while the file was written. Something put there between this check and
  // the rename is still replaced: no call renames over a regular file only.
  // The new file goes at once on failure, though a saver that failed may
  // live on.
  bool Commit() {
    if (m_replacement.PutInPlace(platform::MaySaveOver)) return true;
    FileError(errno);
    return false;
  }
};

std::string PathBytes(std::u16string_view path) { return platform::WideToPath(path); }

// A UTF-8 file this large is decoded piece by piece as it is read: its bytes
// whole would no longer stay in the cache. Below it, reading at once is faster.
constexpr long long kUtf8PiecesFrom = 4LL << 20;
constexpr size_t kUtf8PieceBytes = 1u << 16;

// Bytes at the start of [b, b + n) that decode alone as they do within the
// whole text: a sequence that the end may cut, begun in the last three bytes,
// is left for the next piece.
size_t WholeUtf8Prefix(const unsigned char* b, size_t n) {
  for (size_t back = 1; back <= 3 && back <= n; ++back) {
    const unsigned char c = b[n - back];
    if (c < 0xC0) continue;  // ASCII or a continuation byte
    const size_t need = (c >= 0xC2 && c <= 0xDF) ? 1 : (c >= 0xE0 && c <= 0xEF) ? 2 : (c >= 0xF0 && c <= 0xF4) ? 3 : 0;
    return need >= back ? n - back : n;
  }
  return n;
}

// Reads the rest of the file (f.m_nBytes at most) and decodes it from UTF-8
// piece by piece, so that a large file needs no copy of its bytes; NUL bytes
// are dropped first, as from the whole. m_nUnits gets the bytes read.
bool ReadUtf8InPieces(XmlTextFile& f, std::u16string& text, long long& nulls) {
  constexpr size_t kPieceBytes = kUtf8PieceBytes;
  constexpr size_t kCarry = 3;  // at most: a cut four-byte sequence
  const auto piece = std::make_unique_for_overwrite<char[]>(kPieceBytes + kCarry);
  text.reserve(static_cast<size_t>(f.m_nBytes));
  f.m_nUnits = 0;
  size_t carry = 0;
  for (;;) {
    const size_t want = static_cast<size_t>(std::min<long long>(f.m_nBytes - f.m_nUnits, kPieceBytes));
    size_t got = 0;
    if (want > 0 && !f.Read(piece.get() + carry, want, got)) return false;
    f.m_nUnits += static_cast<long long>(got);
    char* const fresh = piece.get() + carry;
    // Files rarely hold NUL bytes: the library's search finds none quickly,
    // and only from the first one on are bytes moved.
    auto* const firstNul = static_cast<char*>(std::memchr(fresh, '\0', got));
    char* const end = firstNul != nullptr ? std::remove(firstNul, fresh + got, '\0') : fresh + got;
    nulls += (fresh + got) - end;
    const size_t have = static_cast<size_t>(end - piece.get());
    const bool last = got < want || want == 0;
    const size_t whole =
        last ? have : WholeUtf8Prefix(reinterpret_cast<const unsigned char*>(piece.get()), have);
    platform::AppendUtf8ToWide(text, std::string_view(piece.get(), whole));
    if (last) return true;
    carry = have - whole;
    std::memmove(piece.get(), piece.get() + whole, carry);
  }
}

// Writes text as UTF-8 in pieces that stay in the cache; a piece never ends
// between the two units of a pair, so the bytes are those of one conversion.
// m_nUnits gets the bytes written.
bool WriteUtf8InPieces(XmlTextFile& f, std::u16string_view text) {
  constexpr std::size_t kPieceUnits = 1u << 15;
  f.m_nUnits = 0;
  std::string& piece = f.m_pieceBytes;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t end = std::min(text.size(), i + kPieceUnits);
    if (end < text.size() && text[end - 1] >= 0xD800 && text[end - 1] <= 0xDBFF) --end;
    piece.clear();
    platform::AppendWideToUtf8(piece, text.substr(i, end - i));
    if (!f.Write(piece)) return false;
    f.m_nUnits += static_cast<long long>(piece.size());
    i = end;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Saving in pieces

struct XmlFileSaver::File {
  XmlTextFile f;
};

XmlFileSaver::XmlFileSaver() = default;
XmlFileSaver::~XmlFileSaver() = default;  // the temporary file goes with f

bool XmlFileSaver::Fail() {
  m_failed = true;
  return false;
}

bool XmlFileSaver::Open(std::u16string_view path) {
  if (m_file) return Fail();
  m_file = std::make_unique<File>();
  m_file->f.m_nFlags = kModeWrite;
  return m_file->f.OpenWrite(PathBytes(path)) || Fail();
}

bool XmlFileSaver::Write(std::string_view bytes) {
  if (!m_file || m_failed) return Fail();
  return m_file->f.Write(bytes) || Fail();
}

bool XmlFileSaver::Commit() {
  if (!m_file || m_failed) return Fail();
  XmlTextFile& f = m_file->f;
  // The old file is replaced only by a completely written new one.
  if (!f.Flush() || !f.Close() || !f.Commit()) return Fail();
  return true;
}

// ---------------------------------------------------------------------------
// Encoding rules

unsigned CXmlDocument::CodePageFromName(std::u16string_view name) {
  if (name.size() >= 100) return 0;
  std::string key;
  key.reserve(name.size());
  for (char16_t c : name) {
    if (c >= 0x80) return 0;  // every name of the table is ASCII
    key.push_back(static_cast<char>(AsciiLower(c)));
  }
  auto it = std::lower_bound(std::begin(kCodePages), std::end(kCodePages), key,
                             [](const CodePageName& e, const std::string& k) { return k.compare(e.name) > 0; });
  if (it != std::end(kCodePages) && key == it->name) return it->codePage;
  return 0;
}

bool CXmlDocument::IsUtf8(std::string_view bytes) {
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    auto c = static_cast<unsigned char>(bytes[i++]);
    if (c < 0x80) continue;
    int follow;
    if (!(c & 0x20))
      follow = 1;
    else if (!(c & 0x10))
      follow = 2;
    else if (!(c & 0x08))
      follow = 3;
    else
      return false;
    for (int k = 0; k < follow; ++k) {
      if (i >= n) return false;
      if (static_cast<unsigned char>(bytes[i++]) < 0x80) return false;
    }
  }
  return true;
}

std::u16string CXmlDocument::DeclaredEncoding(std::u16string_view text) {
  XmlTokenizer tok(text);
  auto word = [&](const XmlNode& node) {
    // The name after "<", "</" or "<?", ended as element names are.
    size_t s = static_cast<size_t>(node.nameOffset);
    size_t e = s;
    while (e < text.size() && !XmlEndsName(text[e])) ++e;
    return text.substr(s, e - s);
  };
  auto attribute = [&](int tagOffset, std::u16string_view name) -> std::optional<std::u16string> {
    XmlAttrHit hit = XmlScanAttribute(text, tagOffset, name, true);
    if (!hit.found) return std::nullopt;
    return DecodeValue(text.substr(static_cast<size_t>(hit.valueOffset), static_cast<size_t>(hit.valueLength)));
  };

  XmlNode node = tok.Next(0);
  if (node.kind == XML_NODE_PI && EqualsNoCase(word(node), u"xml")) {
    // The scan passes over the first pseudo-attribute as if it were the tag name.
    auto value = attribute(node.nameOffset + 3 - 1, u"encoding");
    return value ? *value : std::u16string();
  }
  bool inHtml = false;
  for (int pos = 0;; pos = node.offset + node.length) {
    node = tok.Next(pos);
    if (node.kind == XML_NODE_END || node.kind == XML_NODE_ERROR) return {};
    if (node.kind == XML_NODE_START_TAG) {
      std::u16string_view name = word(node);
      if (!inHtml) {
        if (!EqualsNoCase(name, u"html")) return {};
        inHtml = true;
        continue;
      }
      if (!EqualsNoCase(name, u"meta")) continue;
      auto equiv = attribute(node.offset, u"http-equiv");
      if (!equiv || !EqualsNoCase(*equiv, u"Content-Type")) continue;
      auto content = attribute(node.offset, u"content");
      if (!content) return {};
      // Words of the content: "charset", "=", the encoding.
      const std::u16string& c = *content;
      size_t i = 0;
      bool afterCharset = false;
      while (i < c.size()) {
        while (i < c.size() && XmlEndsName(c[i])) ++i;
        size_t s = i;
        while (i < c.size() && !XmlEndsName(c[i])) ++i;
        if (s == i) break;
        std::u16string_view w(c.data() + s, i - s);
        if (afterCharset) return std::u16string(w);
        if (EqualsNoCase(w, u"charset")) {
          size_t k = i;
          while (k < c.size() && XmlIsSpace(c[k])) ++k;
          if (k < c.size() && c[k] == u'=') afterCharset = true;
        }
      }
      return {};
    }
    if (node.kind == XML_NODE_END_TAG && inHtml && EqualsNoCase(word(node), u"head")) return {};
  }
}

// ---------------------------------------------------------------------------
// Load and save

bool CXmlDocument::LoadFile(std::u16string_view path, int* flags, std::u16string* log,
                            std::u16string& text) {
  XmlTextFile f;
  // The mark bits describe the file being read, so they start clear.
  f.m_nFlags = ((flags ? *flags : 0) & ~kMarkBits) | kModeRead;
  text.clear();
  auto finish = [&](bool result) {
    f.Close();
    if (flags) *flags = f.m_nFlags & ~(kModeRead | kModeWrite);
    if (log) *log = f.m_strLog;
    return result;
  };
  if (!f.OpenRead(PathBytes(path))) return finish(false);

  // Encoding from the first bytes.
  std::string head;
  int markLength = 0;
  if (f.m_nFileLength > 0) {
    if (!f.Read(std::min<long long>(f.m_nFileLength, 1024), head)) return finish(false);
    bool marked = false;
    for (const ByteOrderMark& m : kMarks) {
      if (head.size() >= static_cast<size_t>(m.length) &&
          std::memcmp(head.data(), m.bytes, static_cast<size_t>(m.length)) == 0) {
        f.m_nFlags |= m.flag;
        f.m_strEncoding = m.encoding;
        f.m_nUnitWidth = m.unitWidth;
        markLength = m.length;
        marked = true;
        f.Log(u"bom", std::nullopt, 0, -1);
        break;
      }
    }
    if (!marked) {
      if (head.size() >= 4 && std::memcmp(head.data(), "<\0\0\0", 4) == 0) {
        f.m_strEncoding = u"UTF-32LE";
      } else if (head.size() >= 4 && std::memcmp(head.data(), "\0\0\0<", 4) == 0) {
        f.m_strEncoding = u"UTF-32BE";
      } else {
        std::u16string decoded = platform::Utf8ToWide(head);
        f.m_strEncoding = DeclaredEncoding(decoded);
        if (f.m_strEncoding.empty() && head[0] == '<') f.m_strEncoding = u"UTF-8";
      }
    }
  }
  f.m_nPosition = markLength;
  if (::lseek(f.m_file, markLength, SEEK_SET) < 0) {
    f.FileError(errno);
    return finish(false);
  }

  // The rest of the file.
  f.m_nBytes = f.m_nFileLength - markLength;
  const std::u16string_view encoding = f.m_strEncoding;
  if (f.m_nBytes <= 0) {
    f.Log(u"read", encoding, LOG_ENCODING | LOG_LENGTH, 0);
    return finish(true);
  }
  const unsigned codePage = CodePageFromName(f.m_strEncoding);
  if (codePage == platform::CP_UTF8 && !(f.m_nFlags & (FILE_UTF16LE_BOM | FILE_UTF16BE_BOM)) &&
      f.m_nBytes >= kUtf8PiecesFrom) {
    // A large file known to be UTF-8: decoded as it is read.
    long long nulls = 0;
    if (!ReadUtf8InPieces(f, text, nulls)) {
      text.clear();  // a failed read gives no text, as a read at once
      return finish(false);
    }
    f.Log(u"read", encoding, LOG_ENCODING | LOG_LENGTH, f.m_nUnits);
    if (nulls != 0) f.Log(u"nulls_removed", std::nullopt, LOG_COUNT, nulls);
    f.Log(u"converted_to", std::u16string_view(u"UTF-16"), LOG_ENCODING | LOG_LENGTH,
          static_cast<long long>(text.size()));
    return finish(true);
  }
  // Read into a buffer left uncleared: a large file is written once, by the read.
  const auto buffer = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(f.m_nBytes));
  size_t got = 0;
  if (!f.Read(buffer.get(), static_cast<size_t>(f.m_nBytes), got)) return finish(false);
  std::string_view bytes(buffer.get(), got);

  if (f.m_nFlags & (FILE_UTF16LE_BOM | FILE_UTF16BE_BOM)) {
    // UTF-16 units as they are; an odd last byte is dropped.
    const size_t units = bytes.size() / 2;
    f.m_nUnits = static_cast<long long>(units);
    f.Log(u"read", encoding, LOG_ENCODING | LOG_LENGTH, f.m_nUnits);
    text.resize(units);
    size_t kept = 0;
    for (size_t i = 0; i < units; ++i) {
      auto lo = static_cast<unsigned char>(bytes[2 * i]);
      auto hi = static_cast<unsigned char>(bytes[2 * i + 1]);
      auto unit = static_cast<char16_t>(lo | (hi << 8));
      if (unit != 0) text[kept++] = unit;
    }
    text.resize(kept);
    if (kept != units) f.Log(u"nulls_removed", std::nullopt, LOG_COUNT, static_cast<long long>(units - kept));
    if (f.m_nFlags & FILE_UTF16BE_BOM) {
      for (char16_t& c : text) c = static_cast<char16_t>((c << 8) | (c >> 8));
      f.Log(u"endian_swap", std::nullopt, 0, -1);
    }
    return finish(true);
  }

  if (codePage == platform::CP_UTF32LE || codePage == platform::CP_UTF32BE) {
    // 32-bit units: zero units are dropped, not zero bytes.
    const bool big = codePage == platform::CP_UTF32BE;
    const size_t units = bytes.size() / 4;
    f.m_nUnits = static_cast<long long>(units);
    f.Log(u"read", encoding, LOG_ENCODING | LOG_LENGTH, f.m_nUnits);
    std::string kept;
    kept.reserve(units * 4);
    for (size_t i = 0; i < units; ++i) {
      std::string_view unit(bytes.data() + 4 * i, 4);
      if (unit != std::string_view("\0\0\0\0", 4)) kept.append(unit);
    }
    if (kept.size() != units * 4)
      f.Log(u"nulls_removed", std::nullopt, LOG_COUNT, static_cast<long long>(units - kept.size() / 4));
    text = platform::BytesToWide(big ? platform::CP_UTF32BE : platform::CP_UTF32LE, kept);
    f.Log(u"converted_to", std::u16string_view(u"UTF-16"), LOG_ENCODING | LOG_LENGTH,
          static_cast<long long>(text.size()));
    return finish(true);
  }

  f.m_nUnits = static_cast<long long>(bytes.size());
  f.Log(u"read", encoding, LOG_ENCODING | LOG_LENGTH, f.m_nUnits);
  // NUL bytes are dropped before decoding; a file has none as a rule, and
  // then the bytes go to the decoder untouched.
  if (std::memchr(bytes.data(), '\0', bytes.size()) != nullptr) {
    const size_t before = bytes.size();
    char* end = std::remove(buffer.get(), buffer.get() + got, '\0');
    bytes = std::string_view(buffer.get(), static_cast<size_t>(end - buffer.get()));
    f.Log(u"nulls_removed", std::nullopt, LOG_COUNT, static_cast<long long>(before - bytes.size()));
  }
  unsigned cp = codePage;
  if (f.m_strEncoding.empty()) {
    if (IsUtf8(bytes)) {
      f.m_strEncoding = u"UTF-8";
      f.Log(u"read", std::u16string_view(f.m_strEncoding), LOG_FIND | LOG_ENCODING, -1);
      cp = platform::CP_UTF8;
    }
    f.Log(u"utf8_detection", std::nullopt, 0, -1);
  }
  if (cp == 0) cp = platform::AnsiCodePage();
  // A declaration of UTF-16 found in byte text can only be ASCII-compatible.
  if (cp == platform::CP_UTF16LE || cp == platform::CP_UTF16BE) cp = platform::CP_UTF8;
  text = platform::BytesToWide(cp, bytes);
  f.Log(u"converted_to", std::u16string_view(u"UTF-16"), LOG_ENCODING | LOG_LENGTH,
        static_cast<long long>(text.size()));
  return finish(true);
}

bool CXmlDocument::SaveFile(std::u16string_view path, std::u16string_view text, int* flags,
                            std::u16string* log) {
  XmlTextFile f;
  f.m_nFlags = (flags ? *flags : 0) | kModeWrite;
  auto finish = [&](bool result) {
    if (!result) f.Close();
    if (flags) *flags = f.m_nFlags & ~(kModeRead | kModeWrite);
    if (log) *log = f.m_strLog;
    return result;
  };
  if (!f.OpenWrite(PathBytes(path))) return finish(false);

  for (const ByteOrderMark& m : kMarks) {
    if (f.m_nFlags & m.flag) {
      f.m_strEncoding = m.encoding;
      f.m_nUnitWidth = m.unitWidth;
      if (!f.Write(std::string_view(m.bytes, static_cast<size_t>(m.length)))) return finish(false);
      f.Log(u"bom", std::nullopt, 0, -1);
      break;
    }
  }
  if (f.m_strEncoding.empty() && !text.empty()) {
    f.m_strEncoding = DeclaredEncoding(text);
    if (f.m_strEncoding.empty()) f.m_strEncoding = u"UTF-8";
  }
  const std::u16string_view encoding = f.m_strEncoding;

  if (!text.empty()) {
    std::string bytes;
    if (f.m_nUnitWidth == 2) {
      const bool big = (f.m_nFlags & FILE_UTF16BE_BOM) && !(f.m_nFlags & FILE_UTF16LE_BOM);
      bytes = platform::WideToBytes(big ? platform::CP_UTF16BE : platform::CP_UTF16LE, text);
      if (big) f.Log(u"endian_swap", std::nullopt, 0, -1);
      f.m_nUnits = static_cast<long long>(text.size());
    } else {
      unsigned cp = CodePageFromName(f.m_strEncoding);
      if (cp == 0) cp = platform::AnsiCodePage();
      if (cp == platform::CP_UTF8) {
        // UTF-8 loses nothing: converted and written piece by piece, so that
        // a large text needs no second copy of itself.
        f.Log(u"converted_from", std::u16string_view(u"UTF-16"), LOG_ENCODING | LOG_LENGTH,
              static_cast<long long>(text.size()));
        if (!WriteUtf8InPieces(f, text)) return finish(false);
        bytes.clear();
      } else {
        bool lost = false;
        bytes = platform::WideToBytes(cp, text, &lost);
        f.Log(u"converted_from", std::u16string_view(u"UTF-16"), LOG_ENCODING | LOG_LENGTH,
              static_cast<long long>(text.size()));
        if (lost && platform::ReportsConversionLoss(cp)) f.Log(u"conversion_loss", std::nullopt, 0, -1);
        f.m_nUnits = static_cast<long long>(bytes.size());
      }
    }
    if (!bytes.empty() && !f.Write(bytes)) return finish(false);
  }
  f.Log(u"write", encoding, LOG_ENCODING | LOG_LENGTH, f.m_nUnits);
  // The old file is replaced only by a completely written new one.
  if (!f.Flush() || !f.Close()) return finish(false);
  if (!f.Commit()) return finish(false);
  return finish(true);
}
