// The profile file: the libraries, the colours and every key's assignment as
// an XML document, one element per line, written through the document's own
// editing operations so that the text is exactly what they produce.

#include "app/core/profile.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <memory>
#include <utility>

#include "app/core/app_data.h"
#include "app/core/item_list.h"
#include "app/core/keyboard.h"
#include "app/core/language.h"
#include "app/core/decimal.h"
#include "app/xml/xml_document.h"

namespace {

constexpr char16_t kDeclaration[] = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
constexpr char16_t kRoot[] = u"Korvane";
constexpr const char16_t* kLibraries[] = {u"PredefinedCombo", u"PredefinedMacro", u"PredefinedEmu"};
constexpr char16_t kLights[] = u"BackgroundLightSettings";
constexpr char16_t kKeys[] = u"CurrentSettings";

int Attribute(const CXmlDocument& doc, std::u16string_view name) {
  return ReadDecimal(doc.GetAttribute(name));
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
  if (!doc.AppendElement(u"List")) return false;
  const int list = doc.m_nCurrent;
  bool ok = doc.SetAttribute(list, u"SizeOfView", m_nSizeOfView) &&
            doc.SetAttribute(list, u"ViewStartAt", m_nViewStartAt) &&
            doc.SetAttribute(list, u"CursorPos", m_nCursorPos) &&
            doc.SetAttribute(list, u"Cycles", m_nCycles) &&
            doc.SetAttribute(list, u"IsAutoInterval", m_bIsAutoInterval ? 1 : 0) &&
            doc.SetAttribute(list, u"Delay", m_nDelay) &&
            doc.SetAttribute(list, u"PlayMode", m_nPlayMode);
  doc.EnterElement();
  for (std::size_t i = 0; ok && i < m_items.size(); ++i) {
    ok = doc.AppendElement(u"x");
    if (!ok) break;
    const int x = doc.m_nCurrent;
    ok = doc.SetAttribute(x, u"ID", static_cast<int>(i)) && doc.SetAttribute(x, u"t1", m_items[i]);
    doc.EnterElement();
    ok = m_children[i].WriteXml(doc) && ok;
    doc.LeaveElement();
  }
  doc.LeaveElement();
  return ok;
}

bool CItemList::ReadXml(CXmlDocument& doc) {
  ItemListReadBudget budget;
  return ReadXml(doc, budget);
}

bool CItemList::ReadXml(CXmlDocument& doc, ItemListReadBudget& budget) {
  ReadXmlLevel(doc, 1, budget);
  return true;
}

void CItemList::ReadXmlLevel(CXmlDocument& doc, int level, ItemListReadBudget& budget) {
  Clear();
  if (!doc.FindNextElement(u"List")) return;
  const int sizeOfView = Attribute(doc, u"SizeOfView");
  const int viewStartAt = Attribute(doc, u"ViewStartAt");
  const int cursorPos = Attribute(doc, u"CursorPos");
  const int cycles = Attribute(doc, u"Cycles");
  const bool autoInterval = Attribute(doc, u"IsAutoInterval") != 0;
  const int delay = Attribute(doc, u"Delay");
  const int playMode = Attribute(doc, u"PlayMode");

  doc.EnterElement();
  while (doc.FindNextElement(u"x")) {
    const int id = Attribute(doc, u"ID");
    if (id < 0 || id >= PROFILE_MAX_LIST_ITEMS) continue;
    const auto index = static_cast<std::size_t>(id);
    if (index >= m_items.size()) {
      // IDs that never appear leave empty items with children in
      // constructor state.
      const long long gaps = static_cast<long long>(index - m_items.size());
      if (gaps > budget.gapItems) continue;
      budget.gapItems -= gaps;
      m_items.resize(index + 1);
      m_children.resize(index + 1);
    }
    m_items[index] = doc.GetAttribute(u"t1");
    CItemList child;
    if (level < PROFILE_MAX_LIST_LEVELS) {
      doc.EnterElement();
      child.ReadXmlLevel(doc, level + 1, budget);
      doc.LeaveElement();
    }
    m_children[index] = std::move(child);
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
  m_bIsAutoInterval = autoInterval;
  m_nDelay = std::clamp(delay, 0, PROFILE_MAX_DELAY);
  m_nPlayMode = std::clamp(playMode, 0, PROFILE_MAX_PLAY_MODE);
}

// ---------------------------------------------------------------------------
// The whole file

bool CAppData::SaveProfile(const std::u16string& path) {
  CXmlDocument doc;
  doc.SetText(kDeclaration);
  bool ok = doc.AppendElement(kRoot);
  doc.EnterElement();

  const CItemList* libraries[] = {&m_listPredefinedCombo, &m_listPredefinedMacro,
                                  &m_listPredefinedEmu};
  for (int i = 0; ok && i < 3; ++i) {
    ok = doc.AppendElement(kLibraries[i]);
    doc.EnterElement();
    ok = ok && libraries[i]->WriteXml(doc);
    doc.LeaveElement();
  }

  const int keyCount = KeyCountOfDeviceType(m_nDeviceType);
  ok = ok && doc.AppendElement(kLights);
  doc.EnterElement();
  for (int k = 1; ok && k <= keyCount; ++k) {
    ok = doc.AppendElement(u"AREA");
    const int area = doc.m_nCurrent;
    const auto& rgb = m_lightArea[static_cast<std::size_t>(k)];
    ok = ok && doc.SetAttribute(area, u"ID", k) && doc.SetAttribute(area, u"Red", rgb[0]) &&
         doc.SetAttribute(area, u"Green", rgb[1]) && doc.SetAttribute(area, u"Blue", rgb[2]);
  }
  doc.LeaveElement();

  ok = ok && doc.AppendElement(kKeys);
  doc.EnterElement();
  for (int k = 1; ok && k <= keyCount; ++k) {
    for (int level = 0; ok && level <= 1; ++level) {
      const auto slot = static_cast<std::size_t>(KeySlot(k, level));
      ok = doc.AppendElement(u"KEY");
      const int key = doc.m_nCurrent;
      ok = ok && doc.SetAttribute(key, u"ID", k) && doc.SetAttribute(key, u"Level", level) &&
           doc.SetAttribute(key, u"Mode", m_nMode[slot]) &&
           doc.SetAttribute(key, u"HWCode", m_nHWCode[slot]);
      doc.EnterElement();
      ok = ok && doc.AppendElement(u"ComboKey");
      doc.EnterElement();
      ok = ok && m_listComboKey[slot].WriteXml(doc);
      doc.LeaveElement();
      doc.LeaveElement();
    }
  }
  doc.LeaveElement();
  doc.LeaveElement();
  if (!ok) return false;

  // The document writes through a temporary file: a failed save leaves the
  // old file as it was.
  return CXmlDocument::SaveFile(path, doc.m_strText, &doc.m_nFlags, &doc.m_strLog);
}

bool CAppData::LoadProfile(const std::u16string& path) {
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
  ItemListReadBudget budget;
  int sections = 0;
  for (int i = 0; i < 3; ++i) {
    if (!doc.FindNextElement(kLibraries[i])) continue;
    ++sections;
    doc.EnterElement();
    model->libraries[i].ReadXml(doc, budget);
    doc.LeaveElement();
  }

  if (doc.FindNextElement(kLights)) {
    ++sections;
    doc.EnterElement();
    while (doc.FindNextElement(u"AREA")) {
      const int k = Attribute(doc, u"ID");
      if (k < 0 || k >= KEY_ARRAY_SIZE) continue;
      auto& rgb = model->light[static_cast<std::size_t>(k)];
      rgb[0] = std::clamp(Attribute(doc, u"Red"), 0, PROFILE_MAX_COLOUR);
      rgb[1] = std::clamp(Attribute(doc, u"Green"), 0, PROFILE_MAX_COLOUR);
      rgb[2] = std::clamp(Attribute(doc, u"Blue"), 0, PROFILE_MAX_COLOUR);
    }
    doc.LeaveElement();
  }

  if (doc.FindNextElement(kKeys)) {
    ++sections;
    doc.EnterElement();
    while (doc.FindNextElement(u"KEY")) {
      const int k = Attribute(doc, u"ID");
      const int level = Attribute(doc, u"Level");
      if (k < 0 || k >= KEY_ARRAY_SIZE || (level != 0 && level != 1)) continue;
      const auto slot = static_cast<std::size_t>(KeySlot(k, level));
      const int mode = Attribute(doc, u"Mode");
      const int code = Attribute(doc, u"HWCode");
      model->mode[slot] = IsValidKeyMode(mode) ? mode : KEYMODE_NONE;
      model->code[slot] = (code >= 0 && code <= PROFILE_MAX_HWCODE) ? code : 0;
      // A key without a content list gets an empty one; the keys after it
      // are still read.
      CItemList content;
      doc.EnterElement();
      if (doc.FindNextElement(u"ComboKey")) {
        doc.EnterElement();
        content.ReadXml(doc, budget);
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
  return true;
}
