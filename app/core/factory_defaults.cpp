/*
 * Builds, at compile time, one default key table per device type from five family descriptions,
 * and answers lookups into those tables. Each family gives its base layer as runs of consecutive
 * codes, the Fn codes shared by all its device types, and the Fn codes that differ by the type's
 * position in its device-type list. BuildTables expands these into one {base, Fn} code pair per
 * key index. FactoryKeyCode and HasFactoryTable look the expanded tables up by device type, and
 * FactoryModeOf turns a code into a key mode. FactoryDefaultFamilies hands out the family data
 * unexpanded.
 */
#include "app/core/factory_defaults.h"

#include <array>
#include <cstdint>

#include "app/core/keyboard.h"

namespace {

// Each family: its base layer as runs, the Fn entries that all its device
// types share, and the Fn entries that differ by device type (0 = no
// function). Every Fn entry not listed is 0.

// family 1: 82 keys, device types 1, 2, 3, 4, 5
constexpr BaseRun kBase82[] = {
    {1, 13, 1},
    {14, 14, 84},
    {15, 28, 14},
    {29, 29, 82},
    {30, 43, 28},
    {44, 44, 83},
    {45, 57, 42},
    {58, 58, 86},
    {59, 70, 55},
    {71, 71, 87},
    {72, 72, 85},
    {73, 77, 67},
    {78, 78, 156},
    {79, 79, 74},
    {80, 82, 88},
};
// Entry order does not matter: each entry sets one key's Fn code. The per-type entries are applied
// after these, so a key listed in both lists takes its per-type code.
constexpr FnEntry kSharedFn82[] = {
    {2, 112}, {3, 114}, {4, 113}, {5, 110}, {6, 109}, {7, 111}, {8, 108}, {14, 159},
    {27, 79}, {29, 78}, {30, 173}, {31, 158}, {32, 128}, {33, 157}, {34, 154}, {44, 80},
    {46, 126}, {47, 129}, {48, 127}, {49, 133}, {58, 81}, {59, 198}, {60, 130}, {61, 132},
    {62, 131}, {63, 134}, {70, 207}, {71, 145}, {73, 152}, {74, 153}, {75, 155}, {78, 156},
    {81, 144},
};
// key index, then the Fn-layer code for device types 1, 2, 3, 4, 5
constexpr FnDifference kFnDiff82[] = {
    {9, {149, 149, 149, 149, 0}},
    {10, {168, 168, 0, 0, 168}},
    {11, {169, 169, 0, 0, 169}},
    {12, {182, 182, 0, 0, 182}},
    {13, {167, 167, 0, 0, 167}},
    {15, {136, 0, 0, 136, 0}},
    {16, {148, 0, 0, 148, 0}},
    {17, {138, 0, 0, 138, 0}},
    {18, {137, 0, 0, 137, 0}},
    {19, {139, 0, 0, 139, 0}},
    {35, {178, 178, 0, 0, 0}},
    {36, {176, 176, 0, 0, 0}},
    {80, {143, 0, 0, 143, 0}},
    {82, {142, 0, 0, 142, 0}},
};
// A type's position in this list picks its column in kFnDiff82. Device type 4 is index 3, so key 9
// gets 149 and key 10 gets 0.
constexpr int kTypes82[] = {1, 2, 3, 4, 5};

// family 2: 108 keys, device types 11, 12, 13, 14, 15
constexpr BaseRun kBase108[] = {
    {1, 71, 1},
    {72, 72, 156},
    {73, 74, 73},
    {75, 87, 78},
    {88, 88, 112},
    {89, 89, 114},
    {90, 90, 113},
    {91, 91, 159},
    {92, 94, 91},
    {95, 95, 105},
    {96, 98, 94},
    {99, 99, 106},
    {100, 107, 97},
    {108, 108, 107},
};
constexpr FnEntry kSharedFn108[] = {
    {32, 154}, {67, 152}, {68, 153}, {69, 155}, {72, 156}, {84, 145}, {86, 144}, {88, 111},
    {89, 109}, {90, 108}, {91, 110},
};
// key index, then the Fn-layer code for device types 11, 12, 13, 14, 15
constexpr FnDifference kFnDiff108[] = {
    {1, {150, 150, 0, 0, 150}},
    {10, {149, 149, 149, 149, 0}},
    {11, {135, 0, 0, 135, 0}},
    {14, {136, 0, 0, 136, 0}},
    {15, {148, 0, 0, 148, 0}},
    {16, {138, 0, 0, 138, 0}},
    {17, {137, 0, 0, 137, 0}},
    {18, {139, 0, 0, 139, 0}},
    {25, {142, 0, 0, 142, 0}},
    {26, {143, 0, 0, 143, 0}},
    {33, {176, 178, 0, 178, 178}},
    {34, {176, 176, 0, 176, 176}},
    {78, {167, 167, 0, 0, 167}},
    {81, {168, 168, 0, 0, 168}},
    {82, {169, 169, 0, 0, 169}},
    {83, {182, 182, 0, 0, 182}},
    {85, {146, 0, 0, 146, 0}},
    {87, {147, 0, 0, 147, 0}},
};
constexpr int kTypes108[] = {11, 12, 13, 14, 15};

// family 3: 87 keys, device types 21, 22, 23, 24, 25, 26
constexpr BaseRun kBase87[] = {
    {1, 71, 1},
    {72, 72, 156},
    {73, 74, 73},
    {75, 87, 78},
};
constexpr FnEntry kSharedFn87[] = {
    {32, 154}, {67, 152}, {68, 153}, {69, 155}, {72, 156}, {77, 159}, {84, 145}, {86, 144},
};
// key index, then the Fn-layer code for device types 21, 22, 23, 24, 25, 26
constexpr FnDifference kFnDiff87[] = {
    {1, {150, 150, 0, 0, 150, 150}},
    {2, {0, 0, 0, 0, 118, 0}},
    {3, {0, 0, 0, 0, 120, 0}},
    {4, {0, 0, 0, 0, 116, 0}},
    {5, {0, 0, 0, 0, 115, 0}},
    {6, {0, 0, 0, 0, 109, 0}},
    {7, {0, 0, 0, 0, 108, 0}},
    {8, {0, 0, 0, 0, 111, 0}},
    {9, {0, 0, 0, 0, 110, 0}},
    {10, {149, 149, 149, 149, 113, 0}},
    {11, {135, 0, 0, 135, 114, 0}},
    {12, {0, 0, 0, 0, 112, 0}},
    {13, {0, 0, 0, 0, 117, 0}},
    {14, {136, 0, 0, 136, 0, 0}},
    {15, {148, 0, 0, 148, 0, 0}},
    {16, {138, 0, 0, 138, 0, 0}},
    {17, {137, 0, 0, 137, 0, 0}},
    {18, {139, 0, 0, 139, 0, 0}},
    {25, {142, 0, 0, 142, 0, 0}},
    {26, {143, 0, 0, 143, 0, 0}},
    {29, {0, 0, 0, 0, 158, 158}},
    {30, {0, 0, 0, 0, 128, 128}},
    {33, {178, 178, 0, 0, 178, 178}},
    {34, {176, 176, 0, 0, 176, 176}},
    {43, {0, 0, 0, 0, 126, 126}},
    {44, {0, 0, 0, 0, 129, 129}},
    {45, {0, 0, 0, 0, 127, 127}},
    {56, {0, 0, 0, 0, 130, 130}},
    {57, {0, 0, 0, 0, 132, 132}},
    {58, {0, 0, 0, 0, 131, 131}},
    {78, {167, 167, 0, 0, 167, 167}},
    {81, {168, 168, 0, 0, 168, 168}},
    {82, {169, 169, 0, 0, 169, 169}},
    {83, {182, 182, 0, 0, 182, 182}},
    {85, {146, 0, 0, 146, 0, 0}},
    {87, {147, 0, 0, 147, 0, 0}},
};
// There are six types here, so each kFnDiff87 row has six codes. Device type 25, at index 4, is
// the only one with Fn codes on keys 2 to 9, 12 and 13.
constexpr int kTypes87[] = {21, 22, 23, 24, 25, 26};

// family 4: 68 keys, device types 31, 32, 33, 34
constexpr BaseRun kBase68[] = {
    {1, 1, 1},
    {2, 14, 15},
    {15, 15, 14},
    {16, 29, 28},
    {30, 30, 84},
    {31, 43, 42},
    {44, 44, 83},
    {45, 56, 55},
    {57, 57, 87},
    {58, 58, 86},
    {59, 63, 67},
    {64, 64, 156},
    {65, 65, 74},
    {66, 68, 88},
};
constexpr FnEntry kSharedFn68[] = {
    {1, 14}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8},
    {9, 9}, {10, 10}, {11, 11}, {12, 12}, {13, 13}, {15, 159}, {16, 173}, {17, 158},
    {18, 128}, {19, 157}, {20, 154}, {30, 81}, {32, 126}, {33, 129}, {34, 127}, {35, 133},
    {42, 149}, {44, 82}, {45, 198}, {46, 130}, {47, 132}, {48, 131}, {49, 134}, {53, 78},
    {54, 79}, {55, 80}, {56, 207}, {57, 145}, {58, 85}, {59, 152}, {60, 153}, {61, 155},
    {64, 156}, {67, 144},
};
// key index, then the Fn-layer code for device types 31, 32, 33, 34
constexpr FnDifference kFnDiff68[] = {
    {21, {178, 178, 0, 0}},
    {22, {176, 176, 0, 0}},
    {23, {168, 168, 0, 0}},
    {24, {169, 169, 0, 0}},
    {25, {182, 182, 0, 0}},
    {26, {167, 167, 0, 0}},
    {37, {136, 0, 0, 136}},
    {38, {148, 0, 0, 148}},
    {39, {138, 0, 0, 138}},
    {40, {137, 0, 0, 137}},
    {41, {139, 0, 0, 139}},
    {66, {143, 0, 0, 143}},
    {68, {142, 0, 0, 142}},
};
constexpr int kTypes68[] = {31, 32, 33, 34};

// family 5: 99 keys, device types 41, 42, 43, 44
constexpr BaseRun kBase99[] = {
    {1, 13, 1},
    {14, 14, 84},
    {15, 15, 82},
    {16, 16, 85},
    {17, 17, 83},
    {18, 18, 86},
    {19, 32, 14},
    {33, 35, 91},
    {36, 36, 105},
    {37, 50, 28},
    {51, 53, 94},
    {54, 54, 106},
    {55, 67, 42},
    {68, 70, 97},
    {71, 82, 55},
    {83, 83, 87},
    {84, 86, 100},
    {87, 91, 67},
    {92, 92, 156},
    {93, 93, 74},
    {94, 96, 88},
    {97, 98, 103},
    {99, 99, 107},
};
constexpr FnEntry kSharedFn99[] = {
    {1, 150}, {2, 112}, {3, 114}, {4, 113}, {5, 110}, {6, 109}, {7, 111}, {8, 108},
    {9, 149}, {14, 159}, {15, 81}, {16, 78}, {17, 79}, {18, 80}, {41, 154}, {82, 207},
    {83, 145}, {87, 152}, {88, 153}, {89, 155}, {92, 156}, {95, 144},
};
// key index, then the Fn-layer code for device types 41, 42, 43, 44
constexpr FnDifference kFnDiff99[] = {
    {10, {168, 168, 0, 0}},
    {11, {169, 169, 0, 0}},
    {12, {182, 182, 0, 0}},
    {13, {167, 167, 0, 0}},
    {19, {136, 0, 0, 136}},
    {20, {148, 0, 0, 148}},
    {21, {138, 0, 0, 138}},
    {22, {137, 0, 0, 137}},
    {23, {139, 0, 0, 139}},
    {24, {135, 0, 0, 135}},
    {30, {142, 0, 0, 142}},
    {31, {143, 0, 0, 143}},
    {42, {178, 178, 0, 0}},
    {43, {176, 176, 0, 0}},
    {94, {146, 0, 0, 146}},
    {96, {147, 0, 0, 147}},
};
constexpr int kTypes99[] = {41, 42, 43, 44};
// The families hold 5, 5, 6, 4 and 4 device types, which fill exactly the 24 tables that
// kTableCount reserves. BuildTables fills the slots in this order.
constexpr std::array<FamilyDefaults, 5> kFamilies = {{
    {82, kTypes82, kBase82, kSharedFn82, kFnDiff82},
    {108, kTypes108, kBase108, kSharedFn108, kFnDiff108},
    {87, kTypes87, kBase87, kSharedFn87, kFnDiff87},
    {68, kTypes68, kBase68, kSharedFn68, kFnDiff68},
    {99, kTypes99, kBase99, kSharedFn99, kFnDiff99},
}};

// One device type's table: an HWCode pair {base, Fn} per key index 0..N.
struct DefaultTable {
  int deviceType = 0;
  // This is the highest key index that FactoryKeyCode accepts for this table.
  int keyCount = 0;
  // Index 0, and any key that no run or Fn entry names, stays {0, 0} from the zero initialisation.
  // On the Fn side, 0 means no function.
  std::array<std::array<std::uint8_t, 2>, KEY_ARRAY_SIZE> pairs{};
};

constexpr int kTableCount = 24;

// For each device type, the base codes are expanded first, then the shared Fn codes are applied,
// then the per-type Fn codes. Because of this order, a per-type code overrides a shared one on the
// same key.
constexpr std::array<DefaultTable, kTableCount> BuildTables() {
  std::array<DefaultTable, kTableCount> tables{};
  int next = 0;
  for (const FamilyDefaults& family : kFamilies) {
    for (std::size_t t = 0; t < family.deviceTypes.size(); ++t) {
      // next advances once per device type across all families, so the tables follow family order
      // and then type order.
      DefaultTable& table = tables[static_cast<std::size_t>(next++)];
      table.deviceType = family.deviceTypes[t];
      table.keyCount = family.keyCount;
      for (const BaseRun& run : family.base) {
        for (int k = run.firstKey; k <= run.lastKey; ++k) {
          // Worked example: the run {15, 28, 14} gives key 15 the code 14, and key 20 the code 14
          // + (20 - 15) = 19.
          table.pairs[static_cast<std::size_t>(k)][0] =
              static_cast<std::uint8_t>(run.firstCode + (k - run.firstKey));
        }
      }
      for (const FnEntry& e : family.sharedFn) {
        table.pairs[static_cast<std::size_t>(e.key)][1] = static_cast<std::uint8_t>(e.code);
      }
      for (const FnDifference& d : family.fnByType) {
        // t is the device type's position within its family, so it selects that type's column. For
        // example, in family 3 device type 25 has t = 4.
        table.pairs[static_cast<std::size_t>(d.key)][1] = static_cast<std::uint8_t>(d.codeByType[t]);
      }
    }
  }
  return tables;
}

// Because this is constexpr, every table is built during compilation and none is built at run
// time.
constexpr std::array<DefaultTable, kTableCount> kTables = BuildTables();

// This is a linear search over the 24 tables, and it returns the first match. The pointer refers
// to the static kTables, so it stays valid for the whole program.
const DefaultTable* FindTable(int deviceType) {
  for (const DefaultTable& table : kTables) {
    if (table.deviceType == deviceType) return &table;
  }
  return nullptr;
}

}  // namespace

std::span<const FamilyDefaults, 5> FactoryDefaultFamilies() { return kFamilies; }

// This is false for any device type outside the five families, for example 0 or 10.
bool HasFactoryTable(int deviceType) { return FindTable(deviceType) != nullptr; }

int FactoryKeyCode(int deviceType, int keyIndex, int level) {
  const DefaultTable* table = FindTable(deviceType);
  // The check rejects an unknown device type, a key index outside 0 to keyCount, or a level other
  // than 0 (base) or 1 (Fn). Key index 0 passes the check and yields 0.
  if (table == nullptr || keyIndex < 0 || keyIndex > table->keyCount || (level != 0 && level != 1)) {
    return -1;
  }
  // A 0 here is a real answer meaning no code on that layer, distinct from the -1 that reports a
  // bad request.
  return table->pairs[static_cast<std::size_t>(keyIndex)][static_cast<std::size_t>(level)];
}

// Differs on purpose from ModeOfSingleCode in device_sync.cpp (198, 0, 222 up): do not merge.
int FactoryModeOf(int hwCode) {
  // The checks only work in this order, since each one relies on the codes already ruled out above
  // it.
  if (hwCode == 0) return KEYMODE_NONE;
  if (hwCode >= 75 && hwCode <= 77) return KEYMODE_POWER;
  // Everything below 108 outside the power range ends here, so the later upper-bound checks only
  // ever see codes of 108 and above.
  if (hwCode < 108) return KEYMODE_SINGLE;
  // This must precede the range checks below, which would otherwise report 204 as FUNCTION and 210
  // to 221 as FUNCTION.
  if (hwCode == 204 || (hwCode >= 210 && hwCode <= 221)) return KEYMODE_SINGLE;
  if (hwCode <= 125) return KEYMODE_MEDIA;
  // Worked example: 130 passes every earlier check and stops here as MOUSE.
  if (hwCode <= 134) return KEYMODE_MOUSE;
  // 198 is caught here as MOUSE. Without this check it would reach the next line's bound of 203
  // and come out SINGLE.
  if (hwCode == 157 || hwCode == 158 || hwCode == 173 || hwCode == 198) return KEYMODE_MOUSE;
  if (hwCode <= 197) return KEYMODE_FUNCTION;
  // The codes 198 to 203 without 198, for example 200, end here as SINGLE.
  if (hwCode <= 203) return KEYMODE_SINGLE;
  return KEYMODE_FUNCTION;  // 205 to 209, and 222 and above
}
