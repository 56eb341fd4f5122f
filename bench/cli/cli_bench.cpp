// Whole runs of korvane-cli on the simulated keyboard of a 108-key model
// (device type 11), each a fresh process timed from spawn to exit, against
// `korvane-cli --version` in the same run: what a shell script pays per call.
// `write` takes a profile with a 10-event macro on every key of both layers
// (216 records of several reports each, and the colours); `read` takes them
// back into a new profile. Both load and save the simulated keyboard's state
// file, kept in a scratch XDG_STATE_HOME.
// Goal: write within its keyboard pause (1000 ms after the keys) and read
// within its pause (2000 ms between keys and colours), each plus 1.2 times
// --version plus 20 ms ("over_goal" at most 1 meets it): the pauses are the
// keyboard's, the rest is what the program adds. The figures are medians of
// seven runs of each, taken in turn after one unmeasured round.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/core/app_data.h"
#include "app/core/keyboard.h"
#include "app/core/transfer_jobs.h"
#include "platform/core/codepage.h"
#include "tests/profile/profile_test_util.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kDeviceType = 11;  // 108 keys
constexpr int kMacroEvents = 10;
constexpr double kGoalRatio = 1.2;
constexpr double kGoalSlackMs = 20.0;
constexpr int kRuns = 7;

using Clock = std::chrono::steady_clock;

// The profile: every key of both layers a macro of 10 events, as the key
// settings screen records one, and the rest of a full configuration.
bool SaveFullMacroProfile(const fs::path& path) {
  CAppData d;
  profile_test::Fill108(d, kMacroEvents);
  d.m_nDeviceType = kDeviceType;
  CItemList macro = profile_test::Macro(kMacroEvents, 20);
  macro.DeleteItem(200000);  // ends with an event: 10 events, 9 delays
  for (int k = 1; k <= MAX_KEY_COUNT; ++k) {
    for (int layer : {LAYER_BASE, LAYER_FN}) {
      const auto slot = static_cast<std::size_t>(KeySlot(k, layer));
      d.m_nMode[slot] = KEYMODE_MACRO;
      d.m_listComboKey[slot] = macro;
    }
  }
  return d.SaveProfile(platform::Utf8ToWide(path.string()));
}

// Milliseconds from spawn to exit of the program with `args`; none when it
// could not start or did not end with status 0. Its output goes nowhere.
std::optional<double> RunMs(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string program = KORVANE_CLI_PROGRAM;
  argv.push_back(program.data());
  std::vector<std::string> copies = args;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const Clock::time_point start = Clock::now();
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return std::nullopt;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return ms;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_CliWriteAndReadAgainstVersion(benchmark::State& state) {
  const fs::path scratch = fs::temp_directory_path() / ("korvane_cli_bench_" + std::to_string(::getpid()));
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  // The simulated keyboard's memory lives here, not in the user's own folder.
  ::setenv("XDG_STATE_HOME", scratch.c_str(), 1);
  const fs::path profile = scratch / "P.pro";
  const fs::path out = scratch / "OUT.pro";
  if (!SaveFullMacroProfile(profile)) {
    state.SkipWithError("the profile could not be saved");
    return;
  }
  const std::string demo = "--demo=" + std::to_string(kDeviceType);
  const std::vector<std::string> version = {"--version"};
  const std::vector<std::string> write = {demo, "write", profile.string()};
  const std::vector<std::string> read = {demo, "read", out.string()};
  std::vector<double> versionMs, writeMs, readMs;
  for (auto _ : state) {
    for (int run = -1; run < kRuns; ++run) {
      const std::optional<double> v = RunMs(version);
      const std::optional<double> w = RunMs(write);
      const std::optional<double> r = RunMs(read);
      if (!v || !w || !r) {
        state.SkipWithError("a run of korvane-cli failed");
        fs::remove_all(scratch);
        return;
      }
      if (run < 0) continue;  // the program and its libraries into the system's caches
      versionMs.push_back(*v);
      writeMs.push_back(*w);
      readMs.push_back(*r);
    }
    state.SetIterationTime((Median(writeMs) + Median(readMs)) / 1000.0);
  }
  fs::remove_all(scratch);
  const double ownMs = Median(versionMs) * kGoalRatio + kGoalSlackMs;
  const double writeGoalMs = kKeyWritePauseMs + ownMs;
  const double readGoalMs = kKeyReadPauseMs + ownMs;
  state.counters["version_ms"] = Median(versionMs);
  state.counters["write_ms"] = Median(writeMs);
  state.counters["read_ms"] = Median(readMs);
  state.counters["write_goal_ms"] = writeGoalMs;
  state.counters["read_goal_ms"] = readGoalMs;
  state.counters["write_over_goal"] = Median(writeMs) / writeGoalMs;
  state.counters["read_over_goal"] = Median(readMs) / readGoalMs;
  state.counters["over_goal"] = std::max(Median(writeMs) / writeGoalMs, Median(readMs) / readGoalMs);
}
BENCHMARK(BM_CliWriteAndReadAgainstVersion)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
