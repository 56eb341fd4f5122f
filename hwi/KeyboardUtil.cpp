#include "hwi/KeyboardUtil.h"

#include <algorithm>
#include <cstring>

#include "hwi/DeviceIds.h"

namespace {

KeyboardAccess AccessOf(platform::hid::OpenError error) {
  switch (error) {
    case platform::hid::OpenError::None:
      return KeyboardAccess::Opened;
    case platform::hid::OpenError::Denied:
      return KeyboardAccess::Denied;
    case platform::hid::OpenError::Gone:
      return KeyboardAccess::NotFound;
    case platform::hid::OpenError::InUse:
      return KeyboardAccess::InUse;
    case platform::hid::OpenError::Failed:
      break;
  }
  return KeyboardAccess::Failed;
}

}  // namespace

CKeyboardUtil::CKeyboardUtil(const std::u16string& path) {
  platform::hid::OpenError error = platform::hid::OpenError::Failed;
  m_hDevice = platform::hid::GetBackend().Open(path, error);
  // A backend that hands out no device has failed, whatever it says.
  m_access = m_hDevice ? KeyboardAccess::Opened
                       : (error == platform::hid::OpenError::None ? KeyboardAccess::Failed : AccessOf(error));
}

CKeyboardUtil::~CKeyboardUtil() = default;

bool CKeyboardUtil::WriteReport(const std::uint8_t* pReport, int nLength) {
  if (!m_hDevice || !pReport || nLength <= 0) return false;
  return m_hDevice->Write(pReport, static_cast<std::size_t>(nLength)) == nLength;
}

bool CKeyboardUtil::ReadReport(std::uint8_t* pPayload, int* pLength, int nTimeout) {
  if (!m_hDevice || !pPayload || !pLength) return false;
  const int wait = (nTimeout < 0 || nTimeout > kMaxReadWaitMs) ? kMaxReadWaitMs : nTimeout;
  std::uint8_t payload[kPayloadSize] = {};
  const int received = m_hDevice->Read(payload, sizeof payload, wait);
  if (received <= 0) return false;
  const int wanted = std::clamp(*pLength, 0, kPayloadSize);
  std::memcpy(pPayload, payload, static_cast<std::size_t>(wanted));
  *pLength = std::min(received, kPayloadSize);
  return true;
}

void CKeyboardUtil::DropStaleReports() {
  std::uint8_t payload[kPayloadSize];
  for (int i = 0; i < kMaxStaleReports; ++i) {
    int length = kPayloadSize;
    if (!ReadReport(payload, &length, 0)) return;
  }
}

bool CVellUtil::Query(std::uint8_t command, std::uint8_t argument, char16_t* pBuffer) {
  if (!pBuffer) return false;
  // An answer that came after its query gave up would otherwise be taken
  // as the answer to this one, and every later query would be one behind.
  DropStaleReports();
  std::uint8_t report[kReportSize] = {};
  report[2] = command;
  report[3] = argument;
  if (!WriteReport(report, kReportSize)) return false;
  std::uint8_t answer[kPayloadSize] = {};
  int length = kPayloadSize;
  if (!ReadReport(answer, &length, kReadTimeout)) return false;
  // Latin-1: every byte value is its own character value.
  for (int i = 0; i < kPayloadSize - 2; ++i) pBuffer[i] = static_cast<char16_t>(answer[i + 2]);
  return true;
}

bool CVellUtil::ReadVersion(char16_t* pBuffer) { return Query(korvane::protocol::kVersion, 0x00, pBuffer); }

bool CVellUtil::ReadKeyTrack(char16_t* pBuffer, int nKey) {
  return Query(korvane::protocol::kKeyTravel, static_cast<std::uint8_t>(nKey & 0xFF), pBuffer);
}

namespace {

// The 4 characters after the first `tag`, or empty when there are fewer.
std::u16string FieldAfter(const std::u16string& path, const char16_t* tag) {
  const std::size_t at = path.find(tag);
  if (at == std::u16string::npos) return {};
  const std::size_t start = at + std::char_traits<char16_t>::length(tag);
  if (start + 4 > path.size()) return {};
  return path.substr(start, 4);
}

bool HasInterface(const std::u16string& path, const char16_t* text) {
  const std::size_t at = path.find(text);
  return at != std::u16string::npos && at > 0;
}

template <typename Accept>
bool FirstInterface(Accept accept) {
  for (const platform::hid::InterfaceInfo& info : platform::hid::GetBackend().Enumerate()) {
    if (accept(info.path)) return true;
  }
  return false;
}

}  // namespace

bool IsKeyboardPath(const std::u16string& path, int* pDeviceType) {
  if (!HasInterface(path, korvane::kInterfaceText)) return false;
  if (FieldAfter(path, u"vid_") != korvane::kVendorIdText) return false;
  const std::u16string pid = FieldAfter(path, u"pid_");
  if (pid.empty()) return false;
  for (const korvane::ProductEntry& e : korvane::kProducts) {
    if (pid == e.productId) {
      if (pDeviceType) *pDeviceType = e.deviceType;
      return true;
    }
  }
  return false;
}

bool IsMacKeyboardPath(const std::u16string& path) {
  if (!HasInterface(path, korvane::kMacInterfaceText)) return false;
  if (FieldAfter(path, u"vid_") != korvane::kMacVendorIdText) return false;
  const std::u16string pid = FieldAfter(path, u"pid_");
  if (pid.empty()) return false;
  for (const char16_t* mac : korvane::kMacProductIdTexts) {
    if (pid == mac) return true;
  }
  return false;
}

std::vector<KeyboardInterface> ListKeyboards() {
  std::vector<KeyboardInterface> out;
  for (const platform::hid::InterfaceInfo& info : platform::hid::GetBackend().Enumerate()) {
    int type = 0;
    if (IsKeyboardPath(info.path, &type)) out.push_back({info.path, platform::hid::SystemPathOf(info.path), type});
  }
  return out;
}

std::unique_ptr<CVellUtil> OpenKeyboardDevice(std::string* node) {
  std::unique_ptr<CVellUtil> device;
  FirstInterface([&](const std::u16string& path) {
    if (!IsKeyboardPath(path, nullptr)) return false;
    device = std::make_unique<CVellUtil>(path);
    if (node) *node = platform::hid::SystemPathOf(path);
    return true;
  });
  return device;
}

bool FindKeyboardDevice() {
  return FirstInterface([](const std::u16string& path) { return IsKeyboardPath(path, nullptr); });
}

int QueryKeyboardType() {
  int type = 0;
  FirstInterface([&](const std::u16string& path) { return IsKeyboardPath(path, &type); });
  return type;
}

bool FindMacKeyboard() { return FirstInterface(IsMacKeyboardPath); }
