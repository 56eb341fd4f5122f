// What a skinned screen tells assistive technology: its records as
// accessible objects, read from the same records that draw and hit-test
// them and from their tables (roles, sets, the label that names one), so
// that every screen gets them without a line of its own; a screen adds only
// what its records do not say (names of items drawn without a caption,
// values, states read from its data).
#include <algorithm>
#include <vector>

#include "app/core/app_data.h"
#include "app/core/language.h"
#include "app/core/skin_dialog.h"
#include "platform/skin.h"

namespace {

// The keyboard picture as one group.
constexpr LanguageTexts kKeyboardGroupName{u"키보드", u"键盘", u"Keyboard"};
// A key whose caption another key of the picture shares (Shift, Ctrl,
// Alt on either side) is told by its side, so that no two are heard alike.
constexpr LanguageTexts kLeftOf{u"왼쪽 ", u"左", u"Left "};
constexpr LanguageTexts kRightOf{u"오른쪽 ", u"右", u"Right "};

RECT Union(const RECT& a, const RECT& b) {
  if (a.IsEmpty()) return b;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace

std::u16string CSkinDialog::AccessibleWord(ItemWord word) {
  static constexpr LanguageTexts kWords[] = {
      {u"닫기", u"关闭", u"Close"},
      {u"도움말", u"帮助", u"Help"},
      {u"트레이로 최소화", u"最小化到托盘", u"Minimise to tray"},
      {u"올리기", u"增加", u"Increase"},
      {u"내리기", u"减少", u"Decrease"},
  };
  return kWords[static_cast<std::size_t>(word)].In(theAppData.m_strLanguage);
}

std::u16string CSkinDialog::AccessibleNameOf(const SkinItem& item, int) const {
  const std::string& language = theAppData.m_strLanguage;
  if (item.m_nKeyIndex > 0) {
    const std::u16string name = KeyNameOf(item);
    for (const SkinItem& other : m_skinItems) {
      if (other.m_nKeyIndex <= 0 || &other == &item || KeyNameOf(other) != name) continue;
      const bool left = item.m_rect.left < other.m_rect.left;
      return (left ? kLeftOf : kRightOf).In(language) + name;
    }
    return name;
  }
  if (const WindowButton* button = WindowButtonOf(item)) return AccessibleWord(button->function);
  if (item.m_nNamedBy > 0) return LabelCaption({item.m_nNamedBy});
  // A captionless item says what it does in its tooltip.
  return SkinText(item.m_mapTip, language);
}

std::u16string CSkinDialog::KeyNameOf(const SkinItem& item) const {
  return SkinText(item.m_mapCaption, theAppData.m_strLanguage);
}

std::u16string CSkinDialog::AccessibleDescriptionOf(const SkinItem& item, int) const {
  return SkinText(item.m_mapTip, theAppData.m_strLanguage);
}

std::u16string CSkinDialog::LabelCaption(std::initializer_list<int> labelIds) const {
  std::u16string caption;
  for (int id : labelIds) {
    for (const SkinItem& label : m_skinItems) {
      if (!label.m_bLabel || label.m_nId != id) continue;
      const std::u16string& text = SkinText(label.m_mapCaption, theAppData.m_strLanguage);
      if (text.empty()) break;
      if (!caption.empty()) caption += u' ';
      caption += text;
      break;
    }
  }
  return caption;
}

unsigned CSkinDialog::AccessibleStatesOf(const SkinItem& item, int index) const {
  const bool on = ShowsSelected(item, index);
  switch (item.m_role) {
    case platform::AccessibleRole::CheckBox:
    case platform::AccessibleRole::RadioButton:
      return platform::kAccessibleCheckable | (on ? platform::kAccessibleChecked : 0u);
    case platform::AccessibleRole::PageTab:
    case platform::AccessibleRole::ListItem: return on ? platform::kAccessibleSelected : 0u;
    default: return 0;
  }
}

// A named set's object id: past the keyboard's, below the controls'.
int CSkinDialog::AccessibleGroupOf(const SkinItem& item) const {
  if (item.m_nSet == SKIN_PICTURE_SET) return KeyboardGroupId();
  const auto& sets = m_style.namedSets;
  if (item.m_nSet <= 0 || std::none_of(sets.begin(), sets.end(), [&](const auto& s) { return s.set == item.m_nSet; })) {
    return -1;
  }
  return KeyboardGroupId() + 1 + item.m_nSet;
}

std::vector<platform::AccessibleItem> CSkinDialog::AccessibleGroups() const {
  std::vector<platform::AccessibleItem> groups(1);
  groups[0].id = KeyboardGroupId();
  groups[0].role = platform::AccessibleRole::Group;
  groups[0].name = kKeyboardGroupName.In(theAppData.m_strLanguage);
  for (const SkinNamedSet& set : m_style.namedSets) {
    platform::AccessibleItem group;
    group.id = KeyboardGroupId() + 1 + set.set;
    // A set of rows is a list; any other set a plain group.
    const auto member = std::find_if(m_skinItems.begin(), m_skinItems.end(),
                                     [&](const SkinItem& item) { return item.m_nSet == set.set; });
    const bool rows = member != m_skinItems.end() && member->m_role == platform::AccessibleRole::ListItem;
    group.role = rows ? platform::AccessibleRole::List : platform::AccessibleRole::Group;
    group.name = set.name.In(theAppData.m_strLanguage);
    groups.push_back(std::move(group));
  }
  return groups;
}

bool CSkinDialog::CreateEdit(platform::Edit& edit, UINT style, const RECT& rect, ControlName name) {
  if (!edit.Create(*this, style, rect, name())) return false;
  // A screen run again makes its edits again: one entry each.
  std::erase_if(m_controlNames, [&edit](const auto& named) { return named.first == &edit; });
  m_controlNames.emplace_back(&edit, std::move(name));
  return true;
}

void CSkinDialog::NameControls() {
  for (const auto& [edit, name] : m_controlNames) edit->SetAccessibleName(name());
}

void CSkinDialog::OnInvalidated() { m_recordObjects.reset(); }

std::vector<platform::AccessibleItem> CSkinDialog::RecordObjects() const {
  std::vector<RECT> controls = ShownChildRects();
  if (!m_recordObjects || m_recordObjects->controls != controls ||
      m_recordObjects->language != theAppData.m_strLanguage) {
    m_recordObjects = RecordObjectsRead{ReadRecordObjects(), std::move(controls), theAppData.m_strLanguage};
  }
  std::vector<platform::AccessibleItem> objects = m_recordObjects->objects;
  const int focused = FocusedIndex();
  for (platform::AccessibleItem& o : objects) {
    if (o.id == focused && o.control < 0) o.states |= platform::kAccessibleFocused;
  }
  return objects;
}

std::vector<platform::AccessibleItem> CSkinDialog::ReadRecordObjects() const {
  const std::string& language = theAppData.m_strLanguage;
  const std::size_t n = m_skinItems.size();
  const std::vector<RECT> areas = ClickAreas();
  // Labels kept at design size are read where they are drawn.
  const auto onWindow = [&](const RECT& r) {
    return m_style.labelScale == LabelScale::Keep ? platform::ScaleRect(r, Scale()) : r;
  };
  // The caption drawn over each button: the first label over it names it.
  std::vector<const std::u16string*> captionOf(n, nullptr);
  std::vector<bool> namesButton(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    const SkinItem& label = m_skinItems[i];
    if (label.m_nId <= 0 || !label.m_bLabel || !IsShown(label, static_cast<int>(i))) continue;
    const SkinItem* button = ButtonUnder(label);
    if (!button) continue;
    const auto b = static_cast<std::size_t>(button - m_skinItems.data());
    namesButton[i] = true;
    if (!captionOf[b] && !SkinText(label.m_mapCaption, language).empty()) {
      captionOf[b] = &SkinText(label.m_mapCaption, language);
    }
  }

  const std::vector<RECT> controls = ShownChildRects();
  std::vector<platform::AccessibleItem> items;
  std::vector<platform::AccessibleItem> groups = AccessibleGroups();
  for (std::size_t i = 0; i < n; ++i) {
    const SkinItem& item = m_skinItems[i];
    const int index = static_cast<int>(i);
    if (namesButton[i]) continue;
    // The one rule Tab stops are read by too.
    const RecordUse use = UseNow(index, areas[i], controls);
    if (use == RecordUse::None) continue;
    platform::AccessibleItem a;
    a.id = index;
    // A label is read, never pressed: where a click on it acts, it carries
    // the id of the button it stands for, whose object is pressed.
    if (use == RecordUse::Shown) {
      // Text the screen draws is read as text.
      if (!HasCaption(item) || SkinText(item.m_mapCaption, language).empty()) continue;
      a.role = platform::AccessibleRole::StaticText;
      a.name = SkinText(item.m_mapCaption, language);
      a.rect = onWindow(item.m_rect);
      items.push_back(std::move(a));
      continue;
    }
    a.role = item.m_role;
    if (captionOf[i]) {
      a.name = *captionOf[i];
    } else if (HasCaption(item)) {
      a.name = SkinText(item.m_mapCaption, language);
    }
    if (a.name.empty()) a.name = AccessibleNameOf(item, index);
    a.description = AccessibleDescriptionOf(item, index);
    // A description says what the name does not.
    if (a.description == a.name) a.description.clear();
    a.value = AccessibleValueOf(item, index);
    a.states = AccessibleStatesOf(item, index) | platform::kAccessiblePressable;
    if (use == RecordUse::Focusable) a.states |= platform::kAccessibleFocusable;
    a.rect = areas[i];
    a.parent = AccessibleGroupOf(item);
    for (platform::AccessibleItem& group : groups) {
      if (group.id == a.parent) group.rect = Union(group.rect, a.rect);
    }
    items.push_back(std::move(a));
  }
  for (platform::AccessibleItem& group : groups) {
    if (!group.rect.IsEmpty()) items.push_back(std::move(group));
  }
  return items;
}

std::vector<platform::AccessibleItem> CSkinDialog::AccessibleItems() const {
  std::vector<platform::AccessibleItem> objects = RecordObjects();
  std::vector<bool> takers(m_skinItems.size());
  for (const platform::AccessibleItem& o : objects) {
    if (o.id < static_cast<int>(takers.size()) && (o.states & platform::kAccessibleFocusable)) {
      takers[static_cast<std::size_t>(o.id)] = true;
    }
  }
  // Each object in the Tab order's reading order: a record by its group, a
  // group by its first member's, a control by its neighbours'.
  std::vector<std::pair<int, RECT>> places;
  for (const platform::AccessibleItem& o : objects) {
    int group = FOCUS_GROUP_COMMANDS;
    if (o.id < static_cast<int>(m_skinItems.size())) {
      group = FocusGroup(m_skinItems[static_cast<std::size_t>(o.id)], o.id);
    } else {
      for (const platform::AccessibleItem& member : objects) {
        if (member.parent != o.id || member.id >= static_cast<int>(m_skinItems.size())) continue;
        group = FocusGroup(m_skinItems[static_cast<std::size_t>(member.id)], member.id);
        break;
      }
    }
    places.emplace_back(group, o.rect);
  }
  const std::vector<RECT> controls = ShownChildRects();
  for (std::size_t c = 0; c < controls.size(); ++c) {
    platform::AccessibleItem a;
    a.control = static_cast<int>(c);
    a.id = ControlObjectId(a.control);
    a.rect = controls[c];
    places.emplace_back(ControlGroup(a.rect, takers), a.rect);
    objects.push_back(std::move(a));
  }
  std::vector<platform::AccessibleItem> ordered;
  ordered.reserve(objects.size());
  for (std::size_t k : ReadingOrder(places)) ordered.push_back(std::move(objects[k]));
  return ordered;
}

bool CSkinDialog::DoAccessibleAction(int id) {
  if (id < 0 || id >= static_cast<int>(m_skinItems.size())) return false;
  const SkinItem& item = m_skinItems[static_cast<std::size_t>(id)];
  // Only what a click could reach now: the screen may have moved on (another
  // page) since the object was read.
  if (item.m_nId <= 0 || !IsShown(item, id) || !IsClickable(item, id)) return false;
  if (item.m_bLabel) return false;
  PressItem(id);
  return true;
}
