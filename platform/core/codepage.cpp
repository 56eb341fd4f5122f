#include "platform/core/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

namespace platform {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Conversions take runs of ASCII in blocks: of sixteen units through plain
// ASCII, of eight through text that mixes other characters in.
constexpr size_t kAsciiBlock = 16;  // the larger: what a buffer keeps room for
constexpr size_t kShortAsciiBlock = 8;

// No bit of `high` in any of the words of [p, p + W * 8): the words are
// or-ed in one expression, which the compiler keeps in registers.
template <size_t W>
inline bool NoHighBits(const void* p, std::uint64_t high) {
  std::uint64_t v[W];
  std::memcpy(v, p, sizeof v);
  return [&]<size_t... I>(std::index_sequence<I...>) {
    return ((v[I] | ...) & high) == 0;
  }(std::make_index_sequence<W>{});
}

template <size_t N>
inline bool IsAsciiBlock(const unsigned char* p) {
  return NoHighBits<N / 8>(p, 0x8080808080808080ull);
}

template <size_t N>
inline bool IsAsciiBlock(const char16_t* p) {
  return NoHighBits<N / 4>(p, 0xFF80FF80FF80FF80ull);
}

// One block of ASCII widened to UTF-16 or narrowed back, in vector registers.
template <size_t N>
struct AsciiVectors;
template <>
struct AsciiVectors<kShortAsciiBlock> {
  using Bytes = std::uint8_t __attribute__((vector_size(kShortAsciiBlock)));
  using Units = std::uint16_t __attribute__((vector_size(kShortAsciiBlock * 2)));
};
template <>
struct AsciiVectors<kAsciiBlock> {
  using Bytes = std::uint8_t __attribute__((vector_size(kAsciiBlock)));
  using Units = std::uint16_t __attribute__((vector_size(kAsciiBlock * 2)));
};

template <size_t N>
inline void ConvertAsciiBlock(const unsigned char* from, char16_t* to) {
  using Bytes = typename AsciiVectors<N>::Bytes;
  using Units = typename AsciiVectors<N>::Units;
  Bytes bytes;
  std::memcpy(&bytes, from, sizeof bytes);
  const Units units = __builtin_convertvector(bytes, Units);
  std::memcpy(to, &units, sizeof units);
}

template <size_t N>
inline void ConvertAsciiBlock(const char16_t* from, unsigned char* to) {
  using Bytes = typename AsciiVectors<N>::Bytes;
  using Units = typename AsciiVectors<N>::Units;
  Units units;
  std::memcpy(&units, from, sizeof units);
  const Bytes bytes = __builtin_convertvector(units, Bytes);
  std::memcpy(to, &bytes, sizeof bytes);
}

// Converts the run of ASCII at from[i] onward into o, a block at a time,
// while blocks of it remain and o is at or before `last` (where the buffer
// still has room for the largest block).
template <class From, class To>
inline void ConvertAsciiRun(const From* from, size_t& i, size_t n, To*& o, const To* last) {
  while (o <= last) {
    if (i + kAsciiBlock <= n && IsAsciiBlock<kAsciiBlock>(from + i)) {
      ConvertAsciiBlock<kAsciiBlock>(from + i, o);
      i += kAsciiBlock;
      o += kAsciiBlock;
    } else if (i + kShortAsciiBlock <= n && IsAsciiBlock<kShortAsciiBlock>(from + i)) {
      ConvertAsciiBlock<kShortAsciiBlock>(from + i, o);
      i += kShortAsciiBlock;
      o += kShortAsciiBlock;
    } else {
      return;
    }
  }
}

// Next code point of UTF-16 text; a lone surrogate gives U+FFFD.
char32_t NextCodePoint(std::u16string_view text, size_t& i) {
  char16_t c = text[i++];
  if (c < 0xD800 || c > 0xDFFF) return c;
  if (c <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF) {
    char32_t cp = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[i]) - 0xDC00);
    ++i;
    return cp;
  }
  return kReplacement;
}

std::u16string Utf16BytesToWide(std::string_view b, bool bigEndian) {
  std::u16string out;
  out.reserve(b.size() / 2);
  for (size_t i = 0; i + 1 < b.size(); i += 2) {
    auto lo = static_cast<unsigned char>(b[i + (bigEndian ? 1 : 0)]);
    auto hi = static_cast<unsigned char>(b[i + (bigEndian ? 0 : 1)]);
    out.push_back(static_cast<char16_t>(lo | (hi << 8)));
  }
  return out;
}

std::u16string Utf32BytesToWide(std::string_view b, bool bigEndian) {
  std::u16string out;
  out.reserve(b.size() / 4);
  for (size_t i = 0; i + 3 < b.size(); i += 4) {
    char32_t cp = 0;
    for (int k = 0; k < 4; ++k) {
      auto byte = static_cast<unsigned char>(b[i + (bigEndian ? k : 3 - k)]);
      cp = (cp << 8) | byte;
    }
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    AppendCodePoint(out, cp);
  }
  return out;
}

std::string WideToUtf16Bytes(std::u16string_view text, bool bigEndian) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char16_t c : text) {
    char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
    out.push_back(bigEndian ? hi : lo);
    out.push_back(bigEndian ? lo : hi);
  }
  return out;
}

std::string WideToUtf32Bytes(std::u16string_view text, bool bigEndian) {
  std::string out;
  out.reserve(text.size() * 4);
  for (size_t i = 0; i < text.size();) {
    char32_t cp = NextCodePoint(text, i);
    for (int k = 0; k < 4; ++k) {
      int shift = bigEndian ? 24 - 8 * k : 8 * k;
      out.push_back(static_cast<char>((cp >> shift) & 0xFF));
    }
  }
  return out;
}

// The C library's name for a code page; nullptr when it has no converter.
const char* IconvName(unsigned cp) {
  switch (cp) {
    case 154: return "PT154";
    case 437: return "CP437";
    case 500: return "IBM500";
    case 708: return "ASMO-708";
    case 737: return "CP737";
    case 775: return "CP775";
    case 850: return "CP850";
    case 852: return "CP852";
    case 855: return "CP855";
    case 857: return "CP857";
    case 858: return "CP858";
    case 860: return "CP860";
    case 861: return "CP861";
    case 862: return "CP862";
    case 863: return "CP863";
    case 864: return "CP864";
    case 865: return "CP865";
    case 866: return "CP866";
    case 869: return "CP869";
    case 874: return "CP874";
    case 932: return "CP932";
    case 936: return "CP936";
    case 949: return "CP949";
    case 950: return "CP950";
    case 1125: return "CP1125";
    case 1133: return "CP1133";
    case 1250: return "CP1250";
    case 1251: return "CP1251";
    case 1252: return "CP1252";
    case 1253: return "CP1253";
    case 1254: return "CP1254";
    case 1255: return "CP1255";
    case 1256: return "CP1256";
    case 1257: return "CP1257";
    case 1258: return "CP1258";
    case 1361: return "JOHAB";
    case 10000: return "MACINTOSH";
    case 10001: return "SHIFT_JIS";
    case 10002: return "BIG5";
    case 10003: return "EUC-KR";
    case 10007: return "MAC-CYRILLIC";
    case 10008: return "EUC-CN";
    case 10017: return "MAC-UK";
    case 10029: return "MAC-CENTRALEUROPE";
    case 10079: return "MAC-IS";
    case 20000: return "EUC-TW";
    case 20127: return "ASCII";
    case 20866: return "KOI8-R";
    case 20932: return "EUC-JP";
    case 20936: return "EUC-CN";
    case 20949: return "EUC-KR";
    case 21866: return "KOI8-U";
    case 28591: return "ISO-8859-1";
    case 28592: return "ISO-8859-2";
    case 28593: return "ISO-8859-3";
    case 28594: return "ISO-8859-4";
    case 28595: return "ISO-8859-5";
    case 28596: return "ISO-8859-6";
    case 28597: return "ISO-8859-7";
    case 28598: return "ISO-8859-8";
    case 28599: return "ISO-8859-9";
    case 28603: return "ISO-8859-13";
    case 28605: return "ISO-8859-15";
    case 38598: return "ISO-8859-8";
    case 50220:
    case 50221:
    case 50222: return "ISO-2022-JP";
    case 50225: return "ISO-2022-KR";
    case 50227: return "ISO-2022-CN";
    case 51932: return "EUC-JP-MS";
    case 51936: return "EUC-CN";
    case 51949: return "EUC-KR";
    case 54936: return "GB18030";
    case 65000: return "UTF-7";
    default: return nullptr;
  }
}

// Opens a converter for the code page, falling back to the ANSI code page.
iconv_t OpenIconv(unsigned cp, bool toWide) {
  const char* name = IconvName(cp);
  iconv_t cd = reinterpret_cast<iconv_t>(-1);
  if (name) cd = toWide ? iconv_open("UTF-16LE", name) : iconv_open(name, "UTF-16LE");
  if (cd == reinterpret_cast<iconv_t>(-1))
    cd = toWide ? iconv_open("UTF-16LE", "CP1252") : iconv_open("CP1252", "UTF-16LE");
  return cd;
}

std::u16string IconvToWide(unsigned cp, std::string_view bytes) {
  std::u16string out;
  iconv_t cd = OpenIconv(cp, true);
  if (cd == reinterpret_cast<iconv_t>(-1)) {  // no converter at all: Latin-1
    for (char c : bytes) out.push_back(static_cast<unsigned char>(c));
    return out;
  }
  std::string raw;
  char buf[4096];
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  auto flushBuf = [&](char* end) { raw.append(buf, static_cast<size_t>(end - buf)); };
  while (inLeft > 0) {
    char* o = buf;
    size_t oLeft = sizeof buf;
    size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
    flushBuf(o);
    if (r == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      // An undefined or cut byte sequence: one replacement character per byte.
      raw.push_back(static_cast<char>(0xFD));
      raw.push_back(static_cast<char>(0xFF));
      ++in;
      --inLeft;
    }
  }
  char* o = buf;
  size_t oLeft = sizeof buf;
  iconv(cd, nullptr, nullptr, &o, &oLeft);
  flushBuf(o);
  iconv_close(cd);
  return Utf16BytesToWide(raw, false);
}

std::string IconvFromWide(unsigned cp, std::u16string_view text, bool* lost) {
  std::string out;
  iconv_t cd = OpenIconv(cp, false);
  std::string raw = WideToUtf16Bytes(text, false);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    for (char16_t c : text) {
      if (c > 0xFF) {
        out.push_back('?');
        if (lost) *lost = true;
      } else {
        out.push_back(static_cast<char>(c));
      }
    }
    return out;
  }
  char buf[4096];
  char* in = raw.data();
  size_t inLeft = raw.size();
  while (inLeft > 0) {
    char* o = buf;
    size_t oLeft = sizeof buf;
    size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
    out.append(buf, static_cast<size_t>(o - buf));
    if (r == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      // No representation (or a lone surrogate): the default character.
      out.push_back('?');
      if (lost) *lost = true;
      size_t skip = 2;
      if (inLeft >= 4) {
        auto hi = static_cast<unsigned char>(in[1]);
        auto hi2 = static_cast<unsigned char>(in[3]);
        if (hi >= 0xD8 && hi <= 0xDB && hi2 >= 0xDC && hi2 <= 0xDF) skip = 4;
      }
      if (skip > inLeft) skip = inLeft;
      in += skip;
      inLeft -= skip;
    }
  }
  char* o = buf;
  size_t oLeft = sizeof buf;
  iconv(cd, nullptr, nullptr, &o, &oLeft);
  out.append(buf, static_cast<size_t>(o - buf));
  iconv_close(cd);
  return out;
}

}  // namespace

void AppendCodePoint(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

unsigned AnsiCodePage() { return 1252; }

namespace {
// A whole text converted by one append, with room for as many units out as
// in: never too little from UTF-8 (never more units than bytes), and exact
// to UTF-8 for ASCII, which markup mostly is.
template <class Out, class In>
Out Converted(In in, void (*append)(Out&, In)) {
  Out out;
  out.reserve(in.size());
  append(out, in);
  return out;
}
}  // namespace

std::u16string Utf8ToWide(std::string_view b) { return Converted<std::u16string>(b, AppendUtf8ToWide); }

void AppendUtf8ToWide(std::u16string& out, std::string_view b) {
  // Decoded through a small buffer, so that a large text is written once
  // rather than cleared first.
  constexpr size_t kChunk = 4096;
  char16_t chunk[kChunk];
  char16_t* o = chunk;
  const auto* s = reinterpret_cast<const unsigned char*>(b.data());
  const size_t n = b.size();
  size_t i = 0;
  while (i < n) {
    // Room for a block or a surrogate pair whatever comes.
    if (o > chunk + kChunk - kAsciiBlock) {
      out.append(chunk, static_cast<size_t>(o - chunk));
      o = chunk;
    }
    // Markup is mostly ASCII: taken a block at a time while it is.
    ConvertAsciiRun(s, i, n, o, chunk + kChunk - kAsciiBlock);
    if (i >= n) break;
    if (o > chunk + kChunk - kAsciiBlock) continue;  // the buffer is full: empty it first
    unsigned char c = s[i];
    if (c < 0x80) {
      *o++ = c;
      ++i;
      continue;
    }
    // Well-formed two- and three-byte sequences without the range limits of
    // E0 and ED (the other leads take any continuation byte) directly.
    if (c >= 0xC2 && c <= 0xDF && i + 1 < n && (s[i + 1] & 0xC0) == 0x80) {
      *o++ = static_cast<char16_t>(((c & 0x1F) << 6) | (s[i + 1] & 0x3F));
      i += 2;
      continue;
    }
    if (c >= 0xE1 && c <= 0xEF && c != 0xED && i + 2 < n && (s[i + 1] & 0xC0) == 0x80 &&
        (s[i + 2] & 0xC0) == 0x80) {
      *o++ = static_cast<char16_t>(((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F));
      i += 3;
      continue;
    }
    int need;
    char32_t cp;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      need = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      need = 2;
      cp = c & 0x0F;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;  // no encoded surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      need = 3;
      cp = c & 0x07;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      *o++ = kReplacement;
      ++i;
      continue;
    }
    size_t j = i + 1;
    bool bad = false;
    for (int k = 0; k < need; ++k, ++j) {
      if (j >= n || s[j] < lo || s[j] > hi) {
        bad = true;
        break;
      }
      lo = 0x80;
      hi = 0xBF;
      cp = (cp << 6) | (s[j] & 0x3F);
    }
    // A maximal ill-formed subsequence gives one replacement character; the
    // byte that broke it starts over.
    if (bad) {
      *o++ = kReplacement;
    } else if (cp < 0x10000) {
      *o++ = static_cast<char16_t>(cp);
    } else {
      cp -= 0x10000;
      *o++ = static_cast<char16_t>(0xD800 + (cp >> 10));
      *o++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
    i = j;
  }
  out.append(chunk, static_cast<size_t>(o - chunk));
}

std::string WideToUtf8(std::u16string_view text) { return Converted<std::string>(text, AppendWideToUtf8); }

std::u16string PathToWide(std::string_view bytes) {
  std::u16string wide = Utf8ToWide(bytes);
  if (WideToUtf8(wide) == bytes) return wide;
  // Not UTF-8 throughout: each character that comes back as it was is
  // taken, each byte that begins none goes by itself.
  wide.clear();
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t length = 1;
    for (; length <= 4 && i + length <= bytes.size(); ++length) {
      const std::string_view piece = bytes.substr(i, length);
      const std::u16string character = Utf8ToWide(piece);
      if (WideToUtf8(character) != piece) continue;
      wide += character;
      break;
    }
    if (length > 4 || i + length > bytes.size()) {
      wide += static_cast<char16_t>(0xDC00 | static_cast<unsigned char>(bytes[i]));
      length = 1;
    }
    i += length;
  }
  return wide;
}

std::string WideToPath(std::u16string_view path) {
  std::string bytes;
  std::size_t from = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char16_t c = path[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < path.size() && path[i + 1] >= 0xDC00 && path[i + 1] <= 0xDFFF) {
      ++i;  // a pair: one character
    } else if (c >= 0xDC80 && c <= 0xDCFF) {
      AppendWideToUtf8(bytes, path.substr(from, i - from));
      bytes += static_cast<char>(c & 0xFF);
      from = i + 1;
    }
  }
  AppendWideToUtf8(bytes, path.substr(from));
  return bytes;
}

void AppendWideToUtf8(std::string& out, std::u16string_view text) {
  // Encoded through a small buffer, so that the text is read once and the
  // output is neither counted nor cleared first.
  constexpr size_t kChunk = 4096;
  constexpr size_t kRoom = kAsciiBlock > 4 ? kAsciiBlock : 4;  // a block of ASCII, or one code point
  unsigned char chunk[kChunk];
  unsigned char* o = chunk;
  const auto flush = [&] {
    out.append(reinterpret_cast<const char*>(chunk), static_cast<size_t>(o - chunk));
    o = chunk;
  };
  for (size_t i = 0; i < text.size();) {
    if (o > chunk + kChunk - kRoom) flush();
    ConvertAsciiRun(text.data(), i, text.size(), o, chunk + kChunk - kAsciiBlock);
    if (i >= text.size()) break;
    if (o > chunk + kChunk - kRoom) continue;  // the buffer is full: empty it first
    char16_t c = text[i];
    if (c < 0x80) {
      *o++ = static_cast<unsigned char>(c);
      ++i;
      continue;
    }
    char32_t cp = NextCodePoint(text, i);
    if (cp < 0x800) {
      *o++ = static_cast<unsigned char>(0xC0 | (cp >> 6));
      *o++ = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      *o++ = static_cast<unsigned char>(0xE0 | (cp >> 12));
      *o++ = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
      *o++ = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    } else {
      *o++ = static_cast<unsigned char>(0xF0 | (cp >> 18));
      *o++ = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
      *o++ = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
      *o++ = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    }
  }
  flush();
}

std::u16string BytesToWide(unsigned codePage, std::string_view bytes) {
  if (codePage == CP_ACP) codePage = AnsiCodePage();
  switch (codePage) {
    case CP_UTF8: return Utf8ToWide(bytes);
    case CP_UTF16LE: return Utf16BytesToWide(bytes, false);
    case CP_UTF16BE: return Utf16BytesToWide(bytes, true);
    case CP_UTF32LE: return Utf32BytesToWide(bytes, false);
    case CP_UTF32BE: return Utf32BytesToWide(bytes, true);
    default: return IconvToWide(codePage, bytes);
  }
}

std::string WideToBytes(unsigned codePage, std::u16string_view text, bool* lost) {
  if (lost) *lost = false;
  if (codePage == CP_ACP) codePage = AnsiCodePage();
  switch (codePage) {
    case CP_UTF8: return WideToUtf8(text);
    case CP_UTF16LE: return WideToUtf16Bytes(text, false);
    case CP_UTF16BE: return WideToUtf16Bytes(text, true);
    case CP_UTF32LE: return WideToUtf32Bytes(text, false);
    case CP_UTF32BE: return WideToUtf32Bytes(text, true);
    default: return IconvFromWide(codePage, text, lost);
  }
}

bool ReportsConversionLoss(unsigned cp) {
  switch (cp) {
    case 50220: case 50221: case 50222: case 50225: case 50227: case 50229:
    case 52936: case 54936: case 65000: case 65001:
      return false;
    default:
      return !(cp >= 57002 && cp <= 57011);
  }
}

std::string SystemErrorText(int errorNumber) {
  char buf[256];
  // The GNU form may return a static text instead of filling buf.
#if defined(__GLIBC__) && defined(_GNU_SOURCE)
  const char* s = strerror_r(errorNumber, buf, sizeof buf);
  return s ? std::string(s) : std::string();
#else
  if (strerror_r(errorNumber, buf, sizeof buf) != 0) return "Unknown error " + std::to_string(errorNumber);
  return buf;
#endif
}

}  // namespace platform
