/*
 * Turns the product table into the simulated device types, in table order, and checks command-line
 * arguments against that list, which each call builds afresh.
 */
#include "sim/SimDeviceTypes.h"

#include <algorithm>
#include <charconv>

#include "hwi/DeviceIds.h"

namespace sim {

std::vector<int> SimulatedDeviceTypes() {
  std::vector<int> types;
  for (const korvane::ProductEntry& e : korvane::kProducts) types.push_back(e.deviceType);
  return types;
}

int SimulatedDeviceTypeOf(std::string_view argument) {
  // from_chars alone would take a leading '-'.
  if (argument.empty() || !std::all_of(argument.begin(), argument.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return 0;
  }
  int type = 0;
  const auto [end, error] = std::from_chars(argument.data(), argument.data() + argument.size(), type);
  // A digit string too large for an int fails here with result_out_of_range, so "99999999999" also
  // gives 0.
  if (error != std::errc() || end != argument.data() + argument.size()) return 0;
  const std::vector<int> known = SimulatedDeviceTypes();
  // Well-formed digits that name no product in the table give 0 as well.
  return std::find(known.begin(), known.end(), type) != known.end() ? type : 0;
}

std::string SimulatedDeviceTypesList() {
  std::string text;
  // Spaces go only between types: {1, 2, 3} gives "1 2 3", and an empty table gives an empty text.
  for (int type : SimulatedDeviceTypes()) text += (text.empty() ? "" : " ") + std::to_string(type);
  return text;
}

std::string UnknownDeviceTypeText(std::string_view argument) {
  return "no simulated keyboard of device type \"" + std::string(argument) +
         "\".\nDevice types it can simulate: " + SimulatedDeviceTypesList();
}

}  // namespace sim
