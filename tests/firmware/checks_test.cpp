// The title checks and the version-number rule as tables.
#include <gtest/gtest.h>

#include <string>

#include "app/firmware/firmware_checks.h"
#include "platform/services/dialogs.h"

namespace {

// Largest 32-bit unsigned value, so kWrap - n is what a sum of -(n + 1) wraps to; the rule cases
// below use it for runs whose digit sum goes negative.
constexpr std::uint32_t kWrap = 0xFFFFFFFFu;

struct RuleCase {
  const char* name;
  std::u16string text;
  // Index in text where reading starts; a start past the end yields {0, 0}.
  std::size_t start;
  FirmwareVersion expected;
};

// Each character of a run adds its code minus 48 to ten times the run so far, so '.' (46) counts
// as -2 when it opens a run, and a point after the first character closes it.
TEST(FirmwareVersionRule, RunsEndAtPointsOrTheEndOfTheText) {
  const RuleCase cases[] = {
      {"major and minor", u"1.07.", 0, {1, 7}},
      {"minor without its point", u"1.2", 0, {1, 2}},
      {"major only", u"3", 0, {3, 0}},
      {"three parts", u"2.1.0", 0, {2, 1}},
      {"a point first belongs to the run", u".5.6", 0, {kWrap - 14, 6}},  // (-2) * 10 + 5
      {"an empty minor run", u"4.", 0, {4, 0}},
      {"a point first in the minor run", u"4..7.", 0, {4, kWrap - 12}},  // (-2) * 10 + 7
      {"no digit test", u"1a.0", 0, {1 * 10 + (u'a' - 48), 0}},
      {"start past the end", u"1.2", 5, {0, 0}},
      {"start in the text", u"xx;V10.20.", 4, {10, 20}},
  };
  for (const RuleCase& c : cases) {
    EXPECT_EQ(VersionNumbersAt(c.text, c.start), c.expected) << c.name;
  }
}

// Digit runs are summed in uint32_t, so values past 2^32 - 1 keep only their low 32 bits.
TEST(FirmwareVersionRule, LongDigitRunsWrapInThirtyTwoBits) {
  // 2^32 + 5 wraps to 5; forty nines wrap without overflow in the sanitizer build.
  EXPECT_EQ(VersionNumbersAt(std::u16string(u"4294967301.1"), 0), (FirmwareVersion{5, 1}));
  const std::u16string nines(40, u'9');
  std::uint32_t expected = 0;
  // The same wrapping multiply-and-add as the rule, so the expected value needs no closed form.
  for (int i = 0; i < 40; ++i) expected = expected * 10u + 9u;
  EXPECT_EQ(VersionNumbersAt(nines + u"." + nines, 0), (FirmwareVersion{expected, expected}));
  // Title bytes are signed: 0xE9 ('é' in the ANSI code page) adds -23 - 48.
  EXPECT_EQ(VersionNumbersAt(std::string("1\xE9.1"), 0).major, 10u + static_cast<std::uint32_t>(-23 - 48));
}

// KeyboardVersionOf finds the first ';' followed by 'V' or 'v' and reads the numbers after it,
// returning nullopt when no marker is found in the scanned range.
TEST(FirmwareVersionRule, KeyboardVersionText) {
  struct Case {
    const char* name;
    std::u16string text;
    std::optional<FirmwareVersion> expected;
  } const cases[] = {
      {"upper-case marker", u"KVVF1-MT;V2.10.", FirmwareVersion{2, 10}},
      {"lower-case marker", u"KVVF1-MT;v2.10.", FirmwareVersion{2, 10}},
      {"first marker wins", u";V1.07.;V9.9.", FirmwareVersion{1, 7}},
      {"no marker", u"KVVF1-MT V2.10.", std::nullopt},
      {"semicolon last", u"KVVF1-MT;", std::nullopt},
      {"stops at the NUL", std::u16string(u"KV\0;V1.1.", 9), std::nullopt},
      {"marker at 62", std::u16string(62, u'x') + u";V", FirmwareVersion{0, 0}},
      {"marker from 64 on is not read", std::u16string(64, u'x') + u";V1.1.", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyboardVersionOf(c.text), c.expected) << c.name;
}

// A title passes when its version is at least the keyboard's, major compared first: 1.05 beats
// 0.99 on the major alone.
TEST(FirmwareVersionTest, TitlesAgainstTheKeyboard) {
  struct Case {
    const char* name;
    std::u16string title;
    FirmwareVersion keyboard;
    bool passes;
  } const cases[] = {
      {"equal version", u"VF1-MT_V1.05", {1, 5}, true},
      {"lower minor", u"VF1-MT_V1.05", {1, 6}, false},
      {"higher major", u"VF1-MT_V1.05", {0, 99}, true},
      {"lower major", u"VF1-MT_V1.99", {2, 0}, false},
      {"space marker, three parts", u"QM10B PRO V2.1.0", {2, 1}, true},
      {"space marker below", u"QM10B PRO V2.1.0", {2, 2}, false},
      {"major only", u"QM10S V3", {3, 0}, true},
      {"lower-case letter", u"VF1-MT_v1.04", {1, 5}, false},
      {"minor cut by the end", u"VF1-MT_V1.2", {1, 3}, false},
      {"no marker passes", u"QM10S", {99, 99}, true},
      {"marker past byte 255", std::u16string(254, u'x') + u"_V0.0", {1, 0}, true},
      {"marker ending at byte 255", std::u16string(253, u'x') + u"_V0.0", {1, 0}, false},
      {"never read: (0, 0)", u"VF1-MT_V0.00", {0, 0}, true},
      {"unsigned: a wrapped major is large", u"VF1-MT_V-1.0", {5, 0}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(FileVersionPasses(c.title, c.keyboard), c.passes) << c.name;
  // The leading zero in "05" drops out, giving minor 5.
  EXPECT_EQ(TitleVersionOf(u"VF1-MT_V1.05"), (FirmwareVersion{1, 5}));
}

// Each row gives a type, a title its prefix accepts, an optional second accepted title, and the
// model name that FirmwareModelOf returns; types 25 and 26 share one prefix.
TEST(FirmwareModelTest, EveryRowAndTheTypesWithoutOne) {
  struct Case {
    int type;
    const char16_t* matches;
    const char16_t* second;  // the 6K prefix, or null
    const char16_t* model;
  } const rows[] = {
      {1, u"VF1-MT_V1.0", nullptr, u"VF1-MT"},
      {2, u"QM10B PRO V1.1", u"QM10B PRO_6K V1.1", u"QM10B PRO"},
      {3, u"QM10S V1", nullptr, u"QM10S"},
      {4, u"QM10RGB x", nullptr, u"QM10RGB"},
      {5, u"QM11B x", nullptr, u"QM11B"},
      {11, u"VF2-MT_x", nullptr, u"VF2-MT"},
      {12, u"QM20B PRO x", u"QM20B PRO_6K x", u"QM20B PRO"},
      {13, u"RT20 x", nullptr, u"RT20"},
      {14, u"QM20RGB x", nullptr, u"QM20RGB"},
      {21, u"VF3-MS_x", nullptr, u"VF3-MS"},
      {22, u"QM30B PRO x", u"QM30B PRO_6K x", u"QM30B PRO"},
      {23, u"RT30 x", nullptr, u"RT30"},
      {24, u"QM31 x", nullptr, u"QM31"},
      {25, u"QM32B x", nullptr, u"QM32B"},
      {26, u"QM32B x", nullptr, u"QM32B"},
      {31, u"VF4-MS_x", nullptr, u"VF4-MS"},
      {32, u"QM40B PRO x", u"QM40B PRO_6K x", u"QM40B PRO"},
      {33, u"QM40S x", nullptr, u"QM40S"},
      {34, u"QM40RGB x", nullptr, u"QM40RGB"},
      {42, u"QM50B PRO x", u"QM50B PRO_6K x", u"QM50B PRO"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.type);
    EXPECT_TRUE(ModelMatches(r.matches, r.type));
    if (r.second) {
      EXPECT_TRUE(ModelMatches(r.second, r.type));
    }
    ASSERT_NE(FirmwareModelOf(r.type), nullptr);
    EXPECT_EQ(std::u16string(FirmwareModelOf(r.type)->name), r.model);
    const std::u16string model = r.model;
    // The name alone, without its space or underscore, is no prefix.
    EXPECT_FALSE(ModelMatches(model, r.type));
    // The prefix must open the title, not just appear in it.
    EXPECT_FALSE(ModelMatches(u"new " + std::u16string(r.matches), r.type));
    // For a known type the mismatch caption is the model name.
    EXPECT_EQ(ModelMismatchMessage(ModelCheck::Open, r.type, "en-US").caption, model);
  }
  // Matching is case-sensitive.
  EXPECT_FALSE(ModelMatches(u"vf1-mt_V1.05", 1));  // case-sensitive
  // A title is checked only against its own type's prefix.
  EXPECT_FALSE(ModelMatches(u"QM10S V1.1", 1));    // another model's prefix
  // Types with no row give no model and match nothing; their caption falls back to one fixed
  // caption.
  for (int type : {0, 15, 41, 43, 44, 6, 27}) {
    SCOPED_TRACE(type);
    EXPECT_EQ(FirmwareModelOf(type), nullptr);
    EXPECT_FALSE(ModelMatches(u"VF1-MT_V1.05", type));
    EXPECT_EQ(ModelMismatchMessage(ModelCheck::Open, type, "en-US").caption, u"Korvane");
  }
}

// A CheckMessage holds text, caption and box flags; version and damage messages carry no caption
// and an error icon, model messages carry the model caption and an exclamation icon.
TEST(FirmwareCheckMessages, TextsCaptionsAndIconsInThreeLanguages) {
  struct Case {
    const char* name;
    CheckMessage actual;
    CheckMessage expected;
  } const cases[] = {
      {"version, Korean", VersionRefusedMessage("KOREA"),
       {u"업데이트 버전이 네이티브 버전보다 낮고 일치하지 않을 위험이 있으므로 네이티브 버전보다 높은 버전을 "
        u"업데이트하십시오.",
        u"", MB_OK | MB_ICONERROR}},
      {"version, Chinese", VersionRefusedMessage("zh-CN"),
       {u"更新版本低于本机版本，存在不匹配风险，请更新比本机高的版本", u"", MB_OK | MB_ICONERROR}},
      {"version, English", VersionRefusedMessage("en-US"),
       {u"The updated version is lower than the local version,and there is a risk of mismatch.Please update the "
        u"version higher than the local verion.",
        u"", MB_OK | MB_ICONERROR}},
      {"open, Chinese", ModelMismatchMessage(ModelCheck::Open, 2, "zh-CN"),
       {u"固件不匹配，请选择QM10B PRO", u"QM10B PRO", MB_OK | MB_ICONEXCLAMATION}},
      {"open, English", ModelMismatchMessage(ModelCheck::Open, 1, "en-US"),
       {u"The firmware does not match,please select VF1-MT", u"VF1-MT", MB_OK | MB_ICONEXCLAMATION}},
      {"open, Korean reads English", ModelMismatchMessage(ModelCheck::Open, 1, "KOREA"),
       {u"The firmware does not match,please select VF1-MT", u"VF1-MT", MB_OK | MB_ICONEXCLAMATION}},
      {"open, no row, Chinese", ModelMismatchMessage(ModelCheck::Open, 15, "zh-CN"),
       {u"固件不匹配，请选择匹配的固件", u"Korvane", MB_OK | MB_ICONEXCLAMATION}},
      {"open, no row, Korean", ModelMismatchMessage(ModelCheck::Open, 15, "KOREA"),
       {u"The firmware does not match,please select the matching firmware", u"Korvane", MB_OK | MB_ICONEXCLAMATION}},
      {"update, Chinese", ModelMismatchMessage(ModelCheck::Update, 3, "zh-CN"),
       {u"The firmware does not match", u"QM10S", MB_OK | MB_ICONEXCLAMATION}},
      {"update, no row", ModelMismatchMessage(ModelCheck::Update, 0, "KOREA"),
       {u"The firmware does not match", u"Korvane", MB_OK | MB_ICONEXCLAMATION}},
      {"damaged, Korean", DamagedImageMessage("KOREA"),
       {u"펌웨어 파일이 손상되었거나 펌웨어 이미지가 아닙니다.", u"", MB_OK | MB_ICONERROR}},
      {"damaged, Chinese", DamagedImageMessage("zh-CN"), {u"固件文件已损坏或不是固件映像。", u"", MB_OK | MB_ICONERROR}},
      {"damaged, English", DamagedImageMessage("en-US"),
       {u"The firmware file is damaged or is not a firmware image.", u"", MB_OK | MB_ICONERROR}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

// Open returns the version refusal before looking at the model, then the model mismatch, and
// nullopt only when both checks pass.
TEST(FirmwareCheckOrder, OpenTestsTheVersionFirstUpdateOnlyTheModel) {
  const FirmwareVersion keyboard{1, 5};
  // A lower version of another model shows only the version message.
  EXPECT_EQ(CheckTitleOnOpen(u"QM10S V1.01", keyboard, 1, "en-US"), VersionRefusedMessage("en-US"));
  // Version 1.9 passes 1.5, so the wrong model is reported next.
  EXPECT_EQ(CheckTitleOnOpen(u"QM10S V1.09", keyboard, 1, "en-US"),
            ModelMismatchMessage(ModelCheck::Open, 1, "en-US"));
  EXPECT_EQ(CheckTitleOnOpen(u"VF1-MT_V1.05", keyboard, 1, "en-US"), std::nullopt);
  // A matching title still fails for type 15 because that type has no model row.
  EXPECT_EQ(CheckTitleOnOpen(u"VF1-MT_V1.05", keyboard, 15, "en-US"),
            ModelMismatchMessage(ModelCheck::Open, 15, "en-US"));
  // Update never looks at the version; the empty title of no accepted file fails.
  EXPECT_EQ(CheckTitleOnUpdate(u"VF1-MT_V0.01", 1, "en-US"), std::nullopt);
  EXPECT_EQ(CheckTitleOnUpdate(u"", 1, "en-US"), ModelMismatchMessage(ModelCheck::Update, 1, "en-US"));
}

}  // namespace
