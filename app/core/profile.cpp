// The profile file: the libraries, the colours and every key's assignment as
// an XML document, one element per line, written through the document's own
// editing operations so that the text is exactly what they produce.

#include "app/core/profile.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "app/core/app_data.h"
#include "app/core/item_list.h"
#include "app/core/keyboard.h"
#include "app/core/language.h"
#include "app/core/decimal.h"
#include "app/xml/xml_document.h"
#include "app/xml/xml_writer.h"
#include "platform/core/allocator.h"

namespace {

// Names as views of known length: the load looks them up 10^6 times.
using namespace std::string_view_literals;

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
constexpr char16_t kRoot[] = u"Korvane";
constexpr const char16_t* kLibraries[] = {u"PredefinedCombo", u"PredefinedMacro", u"PredefinedEmu"};
constexpr char16_t kLights[] = u"BackgroundLightSettings";
constexpr char16_t kKeys[] = u"CurrentSettings";

// A load of long macros passes tens of megabytes through the heap (the text,
// its index, the lists it replaces): they go back to the system when it ends,
// whichever way. A plain profile's load leaves some 2 MB free, under what a
// job may keep (platform::kFreeMemoryKeptBytes): that stays, and the next
// load reuses it instead of faulting its pages in afresh. Declared first in
// the load, so that it runs after every other local of it is freed. A save
// holds only a piece of its text at a time and leaves nothing to give back.
struct FreeMemoryGoesBack {
  FreeMemoryGoesBack() = default;
  FreeMemoryGoesBack(const FreeMemoryGoesBack&) = delete;
  FreeMemoryGoesBack& operator=(const FreeMemoryGoesBack&) = delete;
  ~FreeMemoryGoesBack() { platform::GiveBackFreeMemoryOver(platform::kFreeMemoryKeptBytes); }
};

int Attribute(const XmlAttributes& attributes, std::u16string_view name) {
  // Digits need no decoding; a value with references is decoded first.
  const std::optional<std::u16string_view> value = attributes.Find(name);
  if (!value) return 0;
  if (value->find(u'&') == std::u16string_view::npos) return ReadDecimal(*value);
  return ReadDecimal(CXmlDocument::DecodeValue(*value));
}

// The part of the configuration that a file replaces, built apart so that a
// file is taken whole or not at all.
struct ProfileModel {
  CItemList libraries[3];  // combination, macro, emulation
  std::array<std::array<int, 3>, KEY_ARRAY_SIZE> light{};
  std::array<int, KEY_SLOT_COUNT> mode{};
  std::array<int, KEY_SLOT_COUNT> code{};
  std::array<CItemList, KEY_SLOT_COUNT> content;
};

// The settings of a list in the order they are written, each set once for
// the writer and the reader.
constexpr std::array<std::u16string_view, PROFILE_LIST_SETTINGS> kListSettingNames = {
    u"SizeOfView"sv, u"ViewStartAt"sv, u"CursorPos"sv, u"Cycles"sv, u"IsAutoInterval"sv, u"Delay"sv, u"PlayMode"sv};

using ListSettings = std::array<int, PROFILE_LIST_SETTINGS>;

ListSettings SettingsOf(const CItemList& list) {
  return {list.m_nSizeOfView, list.m_nViewStartAt, list.m_nCursorPos, list.m_nCycles,
          list.m_bIsAutoInterval ? 1 : 0, list.m_nDelay, list.m_nPlayMode};
}

template <class Out>
bool WriteSettings(const ListSettings& settings, Out& out) {
  for (std::size_t i = 0; i < settings.size(); ++i) {
    if (!out.SetAttribute(kListSettingNames[i], settings[i])) return false;
  }
  return true;
}

// The settings of the current "List" tag as written. A tag that begins with
// the text the last one was read from reads as it did, without a scan.
ListSettings ReadSettings(const CXmlDocument& doc, ItemListReadState& shared) {
  const std::u16string_view text = doc.m_strText;
  const std::u16string_view last = shared.lastListTag;
  const auto tag = static_cast<std::size_t>(doc.Record(doc.m_nCurrent).m_nOffset);
  // Compared as bytes: the library compares UTF-16 a unit at a time.
  if (!last.empty() && tag <= text.size() && text.size() - tag >= last.size() &&
      std::memcmp(text.data() + tag, last.data(), last.size() * sizeof(char16_t)) == 0) {
    return shared.lastListSettings;
  }
  const XmlAttributes attributes = doc.GetAttributes();
  ListSettings settings;
  for (std::size_t i = 0; i < settings.size(); ++i) settings[i] = Attribute(attributes, kListSettingNames[i]);
  shared.lastListTag = attributes.ScannedText();
  shared.lastListSettings = settings;
  return settings;
}

// The writing steps of a list, in the document's editing vocabulary. `Out`
// is the document itself (DocumentSteps) or a ProfileWriter, which gives the
// same text as the file's bytes without keeping an index: the profile writes
// through it.
template <class Out>
bool WriteListSteps(const CItemList& list, Out& out) {
  if (!out.AppendElement(u"List")) return false;
  bool ok = out.SetListSettings(SettingsOf(list));
  out.EnterElement();
  for (std::size_t i = 0; ok && i < list.m_items.size(); ++i) {
    ok = out.AppendElement(u"x");
    if (!ok) break;
    ok = out.SetAttribute(u"ID", static_cast<int>(i)) && out.SetAttribute(u"t1", list.m_items[i]);
    out.EnterElement();
    ok = WriteListSteps(list.m_children[i], out) && ok;
    out.LeaveElement();
  }
  out.LeaveElement();
  return ok;
}

// The document's editing operations, attributes going to the current element.
struct DocumentSteps {
  CXmlDocument& doc;
  bool AppendElement(std::u16string_view name) { return doc.AppendElement(name); }
  template <class Value>
  bool SetAttribute(std::u16string_view name, Value value) {
    return doc.SetAttribute(doc.m_nCurrent, name, value);
  }
  bool SetListSettings(const ListSettings& settings) { return WriteSettings(settings, *this); }
  void EnterElement() { doc.EnterElement(); }
  bool LeaveElement() { return doc.LeaveElement(); }
};

// The writer of a profile. A recorded macro has an empty list below each of
// its hundreds of events, all with the same settings: the settings of a list
// are formatted once and copied while the next lists have the same values.
class ProfileWriter : public XmlWriter {
 public:
  using XmlWriter::XmlWriter;

  bool SetListSettings(const ListSettings& settings) {
    if (m_haveLast && SameAsLast(settings)) return CopyAttributes(m_lastText);
    m_haveLast = false;
    if (!WriteSettings(settings, static_cast<XmlWriter&>(*this))) return false;
    m_last = settings;
    m_lastText = WrittenAttributes();
    m_haveLast = true;
    return true;
  }

 private:
  // A setting at a time: the settings were just stored, and a wider read of
  // them (as a whole-array comparison makes) waits for those stores to land.
  bool SameAsLast(const ListSettings& settings) const {
    for (std::size_t i = 0; i < settings.size(); ++i) {
      if (settings[i] != m_last[i]) return false;
    }
    return true;
  }

  ListSettings m_last{};
  std::string m_lastText;  // the attributes as written for m_last
  bool m_haveLast = false;
};

}  // namespace


std::u16string ProfileSaveFailedText(std::string_view language) {
  switch (TextLanguageOf(language)) {
    case TextLanguage::Chinese: return u"无法保存配置文件。";
    case TextLanguage::English: return u"The profile file could not be saved.";
    case TextLanguage::Korean: break;
  }
  return u"프로필 파일을 저장하지 못했습니다.";
}

std::u16string ProfileOpenFailedText(std::string_view language) {
  switch (TextLanguageOf(language)) {
    case TextLanguage::Chinese: return u"无法打开配置文件。";
    case TextLanguage::English: return u"The profile file could not be opened.";
    case TextLanguage::Korean: break;
  }
  return u"프로필 파일을 열지 못했습니다.";
}

// ---------------------------------------------------------------------------
// The "List" element

bool CItemList::WriteXml(CXmlDocument& doc) const {
  DocumentSteps steps{doc};
  return WriteListSteps(*this, steps);
}

bool CItemList::ReadXml(CXmlDocument& doc) {
  ItemListReadState shared;
  return ReadXml(doc, shared);
}

bool CItemList::ReadXml(CXmlDocument& doc, ItemListReadState& shared) {
  ReadXmlLevel(doc, 1, shared);
  return true;
}

void CItemList::ReadXmlLevel(CXmlDocument& doc, int level, ItemListReadState& shared) {
  Clear();
  if (!doc.FindNextElement(u"List"sv)) return;
  const auto [sizeOfView, viewStartAt, cursorPos, cycles, autoInterval, delay, playMode] =
      ReadSettings(doc, shared);

  // Room for the items up front: a recorded macro has hundreds.
  std::size_t children = 0;
  for (int c = doc.Record(doc.m_nCurrent).m_nFirstChild; c != 0; c = doc.Record(c).m_nNext) ++children;
  children = std::min<std::size_t>(children, PROFILE_MAX_LIST_ITEMS);
  m_items.reserve(children);
  m_children.reserve(children);
  doc.EnterElement();
  while (doc.FindNextElement(u"x"sv)) {
    const XmlAttributes x = doc.GetAttributes();
    const int id = Attribute(x, u"ID"sv);
    if (id < 0 || id >= PROFILE_MAX_LIST_ITEMS) continue;
    const auto index = static_cast<std::size_t>(id);
    if (index >= m_items.size()) {
      // IDs that never appear leave empty items with children in
      // constructor state.
      const long long gaps = static_cast<long long>(index - m_items.size());
      if (gaps > shared.gapItems) continue;
      shared.gapItems -= gaps;
      if (gaps > 0) {
        m_items.resize(index);
        m_children.resize(index);
      }
      m_items.emplace_back();
      m_children.emplace_back();
    } else {
      m_children[index] = CItemList();  // a repeated ID replaces the item and its child
    }
    m_items[index] = x.Get(u"t1"sv);
    if (level < PROFILE_MAX_LIST_LEVELS) {
      doc.EnterElement();
      m_children[index].ReadXmlLevel(doc, level + 1, shared);
      doc.LeaveElement();
    }
  }
  doc.LeaveElement();

  // Bring the settings into what the screens can show. View start and cursor
  // keep every value the list's own operations produce (-1 after a cursor
  // move on an empty list, the count after an append to a zero-sized view).
  const int count = GetCount();
  m_nSizeOfView = std::clamp(sizeOfView, 0, PROFILE_MAX_VIEW_SIZE);
  m_nViewStartAt = std::clamp(viewStartAt, -1, count);
  m_nCursorPos = std::clamp(cursorPos, -1, std::max(m_nSizeOfView - 1, 0));
  m_nCycles = std::clamp(cycles, 0, PROFILE_MAX_CYCLES);
  m_bIsAutoInterval = autoInterval != 0;
  m_nDelay = std::clamp(delay, 0, PROFILE_MAX_DELAY);
  m_nPlayMode = std::clamp(playMode, 0, PROFILE_MAX_PLAY_MODE);
}

// ---------------------------------------------------------------------------
// The whole file

bool CAppData::SaveProfile(const std::u16string& path) {
  // Written front to back: the bytes of the text the document's editing
  // steps give, without the index they keep up (a large profile has 10^5
  // elements) and without the text as UTF-16. The bytes go to the file a
  // piece of whole pages at a time, while the piece is still in the cache: a
  // profile of long macros is tens of megabytes.
  // The file is written beside the old one and replaces it only when
  // complete: a failed save leaves the old file as it was.
  XmlFileSaver file;
  if (!file.Open(path)) return false;
  constexpr std::size_t kPieceBytes = 1u << 18;
  ProfileWriter out([&file](std::string_view piece) { return file.Write(piece); }, kPieceBytes);
  out.AppendRaw(kDeclaration);
  bool ok = out.AppendElement(kRoot);
  out.EnterElement();

  const CItemList* libraries[] = {&m_listPredefinedCombo, &m_listPredefinedMacro,
                                  &m_listPredefinedEmu};
  for (int i = 0; ok && i < 3; ++i) {
    ok = out.AppendElement(kLibraries[i]);
    out.EnterElement();
    ok = ok && WriteListSteps(*libraries[i], out);
    out.LeaveElement();
  }

  const int keyCount = KeyCountOfDeviceType(m_nDeviceType);
  ok = ok && out.AppendElement(kLights);
  out.EnterElement();
  for (int k = 1; ok && k <= keyCount; ++k) {
    ok = out.AppendElement(u"AREA");
    const auto& rgb = m_lightArea[static_cast<std::size_t>(k)];
    ok = ok && out.SetAttribute(u"ID", k) && out.SetAttribute(u"Red", rgb[0]) &&
         out.SetAttribute(u"Green", rgb[1]) && out.SetAttribute(u"Blue", rgb[2]);
  }
  out.LeaveElement();

  ok = ok && out.AppendElement(kKeys);
  out.EnterElement();
  for (int k = 1; ok && k <= keyCount; ++k) {
    for (int level = 0; ok && level <= 1; ++level) {
      const auto slot = static_cast<std::size_t>(KeySlot(k, level));
      ok = out.AppendElement(u"KEY");
      ok = ok && out.SetAttribute(u"ID", k) && out.SetAttribute(u"Level", level) &&
           out.SetAttribute(u"Mode", m_nMode[slot]) && out.SetAttribute(u"HWCode", m_nHWCode[slot]);
      out.EnterElement();
      ok = ok && out.AppendElement(u"ComboKey");
      out.EnterElement();
      ok = ok && WriteListSteps(m_listComboKey[slot], out);
      out.LeaveElement();
      out.LeaveElement();
    }
  }
  ok = out.Finish() && ok;
  return ok && file.Commit();
}

bool CAppData::LoadProfile(const std::u16string& path) { return LoadProfile(path, nullptr); }

bool CAppData::LoadProfile(const std::u16string& path, int* keyCount) {
  const FreeMemoryGoesBack giveBack;
  CXmlDocument doc;
  if (!CXmlDocument::LoadFile(path, &doc.m_nFlags, &doc.m_strLog, doc.m_strText)) return false;
  doc.ParseText();
  doc.ResetPosition();
  // Not XML, or XML of something else: the configuration stays.
  if (!doc.FindNextElement(kRoot)) return false;
  // A root without an end tag (a file cut off) has lost its sections to the
  // top level of the index; reading on would only empty the configuration.
  if (doc.Record(doc.m_nCurrent).m_nFlags & XML_RECORD_NO_END_TAG) return false;
  doc.EnterElement();

  // Every section is looked up forward from the last one found, so a missing
  // section leaves only its own table empty.
  auto model = std::make_unique<ProfileModel>();
  ItemListReadState shared;
  int sections = 0;
  int highestKey = 0;
  for (int i = 0; i < 3; ++i) {
    if (!doc.FindNextElement(kLibraries[i])) continue;
    ++sections;
    doc.EnterElement();
    model->libraries[i].ReadXml(doc, shared);
    doc.LeaveElement();
  }

  if (doc.FindNextElement(kLights)) {
    ++sections;
    doc.EnterElement();
    while (doc.FindNextElement(u"AREA"sv)) {
      const XmlAttributes area = doc.GetAttributes();
      const int k = Attribute(area, u"ID"sv);
      if (k < 0 || k >= KEY_ARRAY_SIZE) continue;
      highestKey = std::max(highestKey, k);
      auto& rgb = model->light[static_cast<std::size_t>(k)];
      rgb[0] = std::clamp(Attribute(area, u"Red"sv), 0, PROFILE_MAX_COLOUR);
      rgb[1] = std::clamp(Attribute(area, u"Green"sv), 0, PROFILE_MAX_COLOUR);
      rgb[2] = std::clamp(Attribute(area, u"Blue"sv), 0, PROFILE_MAX_COLOUR);
    }
    doc.LeaveElement();
  }

  if (doc.FindNextElement(kKeys)) {
    ++sections;
    doc.EnterElement();
    while (doc.FindNextElement(u"KEY"sv)) {
      const XmlAttributes keyAttributes = doc.GetAttributes();
      const int k = Attribute(keyAttributes, u"ID"sv);
      const int level = Attribute(keyAttributes, u"Level"sv);
      if (k < 0 || k >= KEY_ARRAY_SIZE || (level != 0 && level != 1)) continue;
      highestKey = std::max(highestKey, k);
      const auto slot = static_cast<std::size_t>(KeySlot(k, level));
      const int mode = Attribute(keyAttributes, u"Mode"sv);
      const int code = Attribute(keyAttributes, u"HWCode"sv);
      model->mode[slot] = IsValidKeyMode(mode) ? mode : KEYMODE_NONE;
      model->code[slot] = (code >= 0 && code <= PROFILE_MAX_HWCODE) ? code : 0;
      // A key without a content list gets an empty one; the keys after it
      // are still read.
      CItemList content;
      doc.EnterElement();
      if (doc.FindNextElement(u"ComboKey"sv)) {
        doc.EnterElement();
        content.ReadXml(doc, shared);
        doc.LeaveElement();
      }
      doc.LeaveElement();
      model->content[slot] = std::move(content);
    }
    doc.LeaveElement();
  }
  // A root that holds none of the sections is not a profile: taking it
  // would wipe every library and key.
  if (sections == 0) return false;

  m_listPredefinedCombo = std::move(model->libraries[0]);
  m_listPredefinedMacro = std::move(model->libraries[1]);
  m_listPredefinedEmu = std::move(model->libraries[2]);
  m_lightArea = model->light;
  m_nMode = model->mode;
  m_nHWCode = model->code;
  for (std::size_t s = 0; s < m_listComboKey.size(); ++s) m_listComboKey[s] = std::move(model->content[s]);

  m_nPressCount.fill(PRESS_COUNT_NO_DATA);
  m_nMostPressedKey = -1;
  m_nLeastPressedKey = -1;
  if (keyCount) *keyCount = highestKey;
  return true;
}

bool ProfileFitsDeviceType(int profileKeyCount, int deviceType) {
  const int keys = KeyCountOfDeviceType(deviceType);
  return keys > 0 && profileKeyCount == keys;
}
