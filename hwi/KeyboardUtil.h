// The opened keyboard interface and the search for it among the system's
// HID interfaces.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hwi/Protocol.h"
#include "platform/hid/hid.h"

using korvane::protocol::kPayloadSize;
using korvane::protocol::kReportSize;
// Callers ask for this much; a read gives up after kMaxReadWaitMs anyway.
inline constexpr int kReadTimeout = 100000;
inline constexpr int kMaxReadWaitMs = 1000;
// Input reports dropped before a query at most: hidraw queues no more than
// 64, and a device that always has one ready must not hold the query.
inline constexpr int kMaxStaleReports = 64;

// Whether a keyboard's path opened, and if not, why.
enum class KeyboardAccess {
  Opened,
  NotFound,  // no supported keyboard, or its node went away
  Denied,    // there, but the system refuses this user its node
  InUse,     // there, but another Korvane holds it
  Failed,    // there, but the open failed otherwise
};

class CKeyboardUtil {
 public:
  explicit CKeyboardUtil(const std::u16string& path);
  virtual ~CKeyboardUtil();
  CKeyboardUtil(const CKeyboardUtil&) = delete;
  CKeyboardUtil& operator=(const CKeyboardUtil&) = delete;

  // One whole output report; true only when every byte went out.
  virtual bool WriteReport(const std::uint8_t* pReport, int nLength);
  // The next input report's payload: *pLength bytes wanted in, bytes
  // received out. Bytes the keyboard did not send are zero. A time-out
  // (at most kMaxReadWaitMs, whatever nTimeout asks) or an empty read fails.
  virtual bool ReadReport(std::uint8_t* pPayload, int* pLength, int nTimeout);

  bool IsOpen() const { return m_hDevice != nullptr; }
  // Why the path did not open (Opened when it did).
  KeyboardAccess Access() const { return m_access; }
  // Drops the input reports already waiting (reads that do not wait, at most
  // kMaxStaleReports), so that the next read is an answer to what follows.
  void DropStaleReports();

 protected:
  std::unique_ptr<platform::hid::Device> m_hDevice;  // null when the path would not open
  KeyboardAccess m_access = KeyboardAccess::Opened;
};

class CVellUtil : public CKeyboardUtil {
 public:
  using CKeyboardUtil::CKeyboardUtil;
  // 62 characters from answer bytes 2..63, widened as Latin-1.
  virtual bool ReadVersion(char16_t* pBuffer);
  virtual bool ReadKeyTrack(char16_t* pBuffer, int nKey);

 private:
  bool Query(std::uint8_t command, std::uint8_t argument, char16_t* pBuffer);
};

// Exact path tests of the keyboard's vendor interface and of Mac mode.
bool IsKeyboardPath(const std::u16string& path, int* pDeviceType);
bool IsMacKeyboardPath(const std::u16string& path);

// A supported keyboard's vendor interface as the system lists it.
struct KeyboardInterface {
  std::u16string path;
  std::string node;  // the backend's own name: /dev/hidrawN for hidraw
  int deviceType;
};
// Every supported keyboard's vendor interface (IsKeyboardPath), in the
// system's order; opens nothing.
std::vector<KeyboardInterface> ListKeyboards();

// A new device object for the first supported keyboard interface in the
// system's order, or null when there is none. Its path is opened, and the
// object made whether or not that succeeds (its Access() says why not);
// `node`, when given, gets the interface's node.
std::unique_ptr<CVellUtil> OpenKeyboardDevice(std::string* node = nullptr);
bool FindKeyboardDevice();
int QueryKeyboardType();
bool FindMacKeyboard();
