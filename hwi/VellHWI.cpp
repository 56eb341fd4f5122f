/*
 * Forwards the program's keyboard calls to one opened device and to the CVell model that borrows
 * it. __createDev opens the device once and builds the model on it; until then nearly every call
 * returns false. Key definitions, colours and trigger values are staged in the model's copies,
 * then sent or read by its transfers. The getters copy out whatever the model holds.
 */
#include "hwi/VellHWI.h"

#include "hwi/KeyboardUtil.h"
#include "hwi/Vell.h"

// A read-back buffer of kKeyConfigArraySize ints must hold any definition, or getKeyConfiguration
// would report it cut.
static_assert(korvane::kKeyConfigArraySize == kMaxKeyConfigInts, "a read-back buffer must hold every definition");

CVellHWI::CVellHWI() = default;

CVellHWI::~CVellHWI() { __closeDev(); }

bool CVellHWI::__createDev() {
  if (m_pDevice) return true;
  m_pDevice = OpenKeyboardDevice(&m_node);
  // On failure the node is cleared, so GetKeyboardNode reports no keyboard instead of the previous
  // one.
  if (!m_pDevice) {
    m_access = KeyboardAccess::NotFound;
    m_node.clear();
    return false;
  }
  // A device object may exist without its path being open; the access value records why, and the
  // first exchange then fails.
  m_access = m_pDevice->Access();
  m_pModel = std::make_unique<CVell>(m_pDevice.get());
  return true;
}

bool CVellHWI::__closeDev() {
  // The model borrows the device: it goes first.
  m_pModel.reset();
  m_pDevice.reset();
  return true;
}

KeyboardAccess CVellHWI::GetKeyboardAccess() const { return m_access; }

std::string CVellHWI::GetKeyboardNode() const { return m_node; }

bool CVellHWI::DetectDevice() { return FindKeyboardDevice(); }

int CVellHWI::DetectDeviceType() { return QueryKeyboardType(); }

int CVellHWI::DetectDeviceForMac() { return FindMacKeyboard() ? 1 : 0; }

bool CVellHWI::ReadKeyboardVersion(char16_t* pBuffer) {
  return m_pDevice && pBuffer && m_pDevice->ReadVersion(pBuffer);
}

bool CVellHWI::ReadKeyTrack(KeyTrackReply& reply, int nKey) {
  // Key indexes outside 1..kKeyCount are refused here, before anything reaches the device.
  if (!m_pDevice || nKey < 1 || nKey > korvane::kKeyCount) return false;
  return m_pDevice->ReadKeyTrack(reply.data(), nKey);
}

const char16_t* CVellHWI::getHardwareVersion() {
  if (m_pDevice) m_pDevice->ReadVersion(m_szVersion);
  return m_szVersion;
}

bool CVellHWI::setKeyConfiguration(int nLayer, int nKey, const int* pArray, int nLength) {
  // Program layers 0..1 become model layers 1..2; layer 1, key 5 gives Slot(2, 5) = 108 + 4 = 112.
  if (!m_pModel || nLayer < 0 || nLayer > 1 || nKey < 1 || nKey > korvane::kKeyCount) return false;
  std::unique_ptr<CKeyDefine> def = KeyDefineFromArray(nKey, nLayer + 1, pArray, nLength);
  // A definition that does not parse leaves the slot's old definition in place.
  if (!def) return false;
  m_pModel->m_pKeyTable[static_cast<std::size_t>(CVell::Slot(nLayer + 1, nKey))] = std::move(def);
  return true;
}

bool CVellHWI::getKeyConfiguration(int nLayer, int nKey, int* pArray, int nCapacity) {
  if (!m_pModel || !pArray || nLayer < 0 || nLayer > 1 || nKey < 1 || nKey > korvane::kKeyCount) return false;
  bool whole = false;
  const CKeyDefine* def = m_pModel->m_pKeyTable[static_cast<std::size_t>(CVell::Slot(nLayer + 1, nKey))].get();
  // A definition that fits only cut still fills the array, but the call reports false.
  return KeyDefineToArray(def, pArray, nCapacity, &whole) >= 0 && whole;
}

bool CVellHWI::prepare() {
  if (!m_pModel) return false;
  // Every one of the 216 slots is emptied, so a following write sends an empty record for each
  // key.
  for (auto& def : m_pModel->m_pKeyTable) def.reset();
  return true;
}

bool CVellHWI::writeKeyConfigurationToDev(HWND hWnd, int nKeyCount, int nLayerCount) {
  return m_pModel && m_pModel->writeKeyConfigurationToDev(hWnd, nKeyCount, nLayerCount);
}

bool CVellHWI::readKeyDefinationFromDev(HWND hWnd) { return m_pModel && m_pModel->readKeyDefinationFromDev(hWnd); }

bool CVellHWI::setKeyboardLightArea(const LightAreaArray& light) {
  if (!m_pModel) return false;
  // Only each int's low byte is kept: 300 becomes 44.
  for (int i = 0; i < kTableBytes; ++i) m_pModel->m_byLight[i] = static_cast<std::uint8_t>(light[static_cast<std::size_t>(i)] & 0xFF);
  return m_pModel->writeKeyLightToDev();
}

bool CVellHWI::readKeyLightFromDev() { return m_pModel && m_pModel->readKeyLightFromDev(); }

bool CVellHWI::getKeyboardLightArea(LightAreaArray& light) {
  if (!m_pModel) return false;
  for (int i = 0; i < kTableBytes; ++i) light[static_cast<std::size_t>(i)] = m_pModel->m_byLight[i];
  return true;
}

bool CVellHWI::writeKeyTriggerToDev(const TriggerValueArray& trigger, int nKeyCount) {
  if (!m_pModel) return false;
  for (int i = 0; i < kTableBytes; ++i) m_pModel->m_byTrigger[i] = static_cast<std::uint8_t>(trigger[static_cast<std::size_t>(i)] & 0xFF);
  // All 324 bytes are staged, but only 3 per key up to nKeyCount are sent.
  return m_pModel->writeKeyTriggerToDev(nKeyCount);
}

bool CVellHWI::readKeyTriggerFromDev() { return m_pModel && m_pModel->readKeyTriggerFromDev(); }

bool CVellHWI::getKeyTriggerValue(TriggerValueArray& trigger) {
  if (!m_pModel) return false;
  for (int i = 0; i < kTableBytes; ++i) trigger[static_cast<std::size_t>(i)] = m_pModel->m_byTrigger[i];
  return true;
}

bool CVellHWI::getPressCounterFromDev(PressCounterArray& counters) {
  if (!m_pModel) return false;
  const bool read = m_pModel->readPressCounterFromDev();
  for (int k = 0; k < korvane::kKeyCount; ++k) {
    const std::uint8_t* b = m_pModel->m_byCounter + 4 * k;
    // Little-endian: bytes 10 27 00 00 (hex) give 10000. Widening b[3] first keeps the shift by 24
    // out of int's sign bit.
    const std::uint32_t value = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    counters[static_cast<std::size_t>(k)] = static_cast<int>(value);
  }
  return read;
}

int CVellHWI::getTableBytesRead() const { return m_pModel ? m_pModel->TableBytesRead() : 0; }

bool CVellHWI::WriteFirmwareToKeyboard(const char* pText, int nLength, HWND hWnd) {
  return m_pDevice && WriteFirmwareLines(hWnd, pText, m_pDevice.get(), nLength);
}
