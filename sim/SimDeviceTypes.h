// The device types a simulated keyboard can be, as the demo program and
// korvane-cli --demo take them from their command lines: written once, so
// that both take the same arguments and refuse the others alike.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sim {

// The simulated keyboard when none is named.
inline constexpr int kDefaultDeviceType = 1;

// Those of the known models, in their table's order.
std::vector<int> SimulatedDeviceTypes();

// The device type an argument names: plain decimal digits (no sign, no
// space) whose value is one of SimulatedDeviceTypes(); 0 for any other text.
int SimulatedDeviceTypeOf(std::string_view argument);

// What a program answers an argument it refuses, without its name: that no
// simulated keyboard has that type, and on a line of its own the types
// there are. No newline at the end.
std::string UnknownDeviceTypeText(std::string_view argument);

// "1 2 3 ...": the types there are, for a program's help.
std::string SimulatedDeviceTypesList();

}  // namespace sim
