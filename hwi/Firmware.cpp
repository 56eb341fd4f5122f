// Firmware images go to the keyboard one Intel-HEX line per report; the
// keyboard does not answer, so progress is counted in lines sent.
#include <cstring>

#include "hwi/Vell.h"
#include "hwi/VellHWI.h"
#include "platform/core/post.h"

using namespace korvane::protocol;

namespace {

// Decoded bytes one report carries after 00 3A.
constexpr int kLineBytes = kPayloadSize - 2;
constexpr int kMaxLineDigits = 2 * kLineBytes;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;  // anything else counts as 0
}

struct Line {
  const char* start;  // at its ':'
  int length;         // characters before its CR (or the end of the text)
};

// The text ends at nLength or at its zero byte, whichever comes first.
class LineWalker {
 public:
  LineWalker(const char* text, int length) : text_(text), end_(text) {
    while (end_ < text + length && *end_ != '\0') ++end_;
    pos_ = text_;
  }
  // Lines in order; an empty line, or the end of the text, ends the walk.
  bool Next(Line* line) {
    const char* s = pos_;
    const char* e = s;
    while (e < end_ && *e != '\r') ++e;
    line->start = s;
    line->length = static_cast<int>(e - s);
    if (line->length == 0) return false;
    pos_ = e;
    if (pos_ < end_) ++pos_;  // the CR
    if (pos_ < end_ && *pos_ == '\n') ++pos_;
    return true;
  }
  // Lines for the progress count: every CR, and a last line left without one.
  int LineCount() const {
    int count = 0;
    const char* last = text_;
    for (const char* p = text_; p < end_; ++p) {
      if (*p == '\r') {
        ++count;
        last = p + 1;
      }
    }
    if (last < end_ && *last == '\n') ++last;
    if (last < end_) ++count;
    return count;
  }

 private:
  const char* text_;
  const char* end_;
  const char* pos_;
};

// Hex digits after the ':' that get decoded: up to the line's end or an LF.
int DigitCount(const Line& line) {
  int n = 0;
  while (n + 1 < line.length && line.start[n + 1] != '\n') ++n;
  return n;
}

void DecodeHexLine(const Line& line, std::uint8_t* payload) {
  std::memset(payload, 0, kPayloadSize);
  payload[0] = 0x00;
  payload[1] = kFirmwareLine;
  const int digits = DigitCount(line);
  const char* s = line.start + 1;
  for (int i = 0, out = 2; i < digits && out < kPayloadSize; i += 2, ++out) {
    const int low = i + 1 < digits ? HexValue(s[i + 1]) : 0;
    payload[out] = static_cast<std::uint8_t>(16 * HexValue(s[i]) + low);
  }
}

}  // namespace

bool WriteFirmwareLines(HWND hWnd, const char* pText, CKeyboardUtil* pDevice, int nLength) {
  if (!pText || nLength <= 0 || pText[0] != ':' || !pDevice) return false;

  // A line longer than a report can carry would reach the keyboard cut off,
  // and text after a bare LF (lines ended the Unix way) would never be sent
  // while the transfer still reported success: refuse such an image before
  // anything is sent.
  {
    LineWalker check(pText, nLength);
    Line line;
    while (check.Next(&line) && line.start[0] == ':') {
      const int digits = DigitCount(line);
      if (digits > kMaxLineDigits) return false;
      for (int i = digits + 1; i < line.length; ++i) {
        if (line.start[i] != '\n') return false;
      }
    }
  }

  LineWalker walker(pText, nLength);
  const int lines = walker.LineCount();  // at least 1: the text starts with ':'
  int accumulated = 0;
  int posted = 0;
  Line line;
  while (walker.Next(&line)) {
    if (line.start[0] != ':') return false;
    std::uint8_t report[kReportSize];
    report[0] = kReportId;
    DecodeHexLine(line, report + 1);
    if (!pDevice->WriteReport(report, kReportSize)) return false;
    accumulated += FIRMWARE_PROGRESS_FULL;
    const int progress = accumulated / lines;
    if (progress > posted) {
      if (hWnd) platform::PostMessage(hWnd, WM_HWI_PROGRESS, static_cast<WPARAM>(progress), 0);
      posted = progress;
    }
  }
  return true;
}
