// Saving and loading a full 108-key profile whose Fn layer holds a macro on
// every key, beside libraries of such macros: 10 events and the largest
// recorded length, 400 (a file of about 14 MB). Goals, read from the counters
// ("over_goal" at most 1 meets the goal):
// - 10 events: save plus load under 5 ms; the load alone within 1.5 ms where
//   the heap holds what the last load freed, as when profiles are opened one
//   after another; from a heap with nothing free, no slower than pugixml's
//   load_file (a fresh page costs the first touch, which some virtual
//   machines make tens of times dearer than the copy it holds);
// - 400 events, against the machine in the same run: the save within 1.5
//   times the floor of any save that replaces a file atomically and durably
//   (the same bytes written to a new file in the same folder and synced, the
//   new file renamed over the old one, the folder synced), the load no slower
//   than pugixml's load_file of the same file;
// - once the large profile has given way to a plain one, the process holds at
//   most 12 MB more than before the large one was opened.
// The heap is glibc's as the program has it: its thresholds held from the
// start by platform::HoldHeapThresholds, as the application object does before
// the program's main; a load gives its free memory back as it ends when it
// leaves more than a plain load's turnover.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pugixml.hpp>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/core/app_data.h"
#include "platform/core/allocator.h"
#include "platform/core/codepage.h"
#include "tests/profile/profile_test_util.h"

namespace {

// 799 items: the longest macro with recorded delays that the screens build.
constexpr int kMacroEvents = 400;

constexpr double kSaveAndLoadGoalMs = 5.0;      // 10 events
constexpr double kLoadGoalMs = 1.5;             // 10 events, loads one after another
constexpr double kSaveOverReplace = 1.5;        // 400 events
constexpr double kLoadOverPugixml = 1.0;        // from a heap with nothing free
constexpr double kKeptAfterLargeGoalMB = 12.0;
constexpr double kMB = 1e6;

// Before any benchmark, as before the program's main.
[[maybe_unused]] const bool g_heapAsTheProgramHasIt = (platform::HoldHeapThresholds(), true);

std::unique_ptr<CAppData> FullProfile(int macroEvents) {
  auto d = std::make_unique<CAppData>();
  profile_test::Fill108(*d, 3);
  CItemList macro = profile_test::Macro(macroEvents, 20);
  macro.DeleteItem(200000);  // ends with an event: 2n - 1 items
  for (int i = 0; i < 16; ++i) {
    d->m_listPredefinedMacro.SetItemText(200000, u"Macro " + profile_test::Num(i) + u" <&>");
    d->m_listPredefinedMacro.SetChild(d->m_listPredefinedMacro.m_nCursorPos, macro);
  }
  for (int k = 1; k <= MAX_KEY_COUNT; ++k) {
    const auto fn = static_cast<std::size_t>(KeySlot(k, LAYER_FN));
    d->m_nMode[fn] = KEYMODE_MACRO;
    d->m_listComboKey[fn] = macro;
  }
  return d;
}

std::string TempPath(const char* name) {
  return "/tmp/korvane_bench_profile_" + std::to_string(::getpid()) + "_" + name;
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

long long ResidentBytes() {
  long long size = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> size >> resident;
  return resident * ::sysconf(_SC_PAGESIZE);
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The floor of an atomic durable save of these bytes: a new file in the
// folder of `path`, written and synced, renamed over the old file at `path`,
// and the folder synced so that the rename lasts.
bool ReplaceDurably(const std::string& path, const std::string& bytes) {
  const std::string temp = path + ".new";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  const bool written = done == bytes.size() && ::fsync(fd) == 0;
  if (::close(fd) != 0 || !written || ::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return false;
  const bool synced = ::fsync(dir) == 0;
  return ::close(dir) == 0 && synced;
}

// Registered first, so that no other benchmark has used the heap before it:
// memory they left free would hide what the large load keeps. The files are
// written by a child process for the same reason.
void BM_PlainAfterLarge(benchmark::State& state) {
  const std::string large = TempPath("large.pro");
  const std::string plain = TempPath("plain.pro");
  const std::string saved = TempPath("saved.pro");
  const pid_t child = ::fork();
  if (child == 0) {
    CAppData p;
    profile_test::Fill108(p, 3);
    const bool ok = FullProfile(kMacroEvents)->SaveProfile(platform::Utf8ToWide(large)) &&
                    p.SaveProfile(platform::Utf8ToWide(plain));
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || status != 0) {
    state.SkipWithError("writing the profiles failed");
    return;
  }
  auto d = std::make_unique<CAppData>();
  double keptMB = 0;
  for (auto _ : state) {
    if (!d->LoadProfile(platform::Utf8ToWide(plain))) state.SkipWithError("load failed");
    const long long before = ResidentBytes();
    if (!d->LoadProfile(platform::Utf8ToWide(large))) state.SkipWithError("load failed");
    const long long withLarge = ResidentBytes();
    state.counters["large_MB"] = static_cast<double>(withLarge - before) / kMB;
    // A save holds a piece of its text at a time: it keeps nothing.
    if (!d->SaveProfile(platform::Utf8ToWide(saved))) state.SkipWithError("save failed");
    state.counters["save_kept_MB"] = static_cast<double>(ResidentBytes() - withLarge) / kMB;
    if (!d->LoadProfile(platform::Utf8ToWide(plain))) state.SkipWithError("load failed");
    keptMB = static_cast<double>(ResidentBytes() - before) / kMB;
  }
  state.counters["kept_MB"] = keptMB;
  state.counters["goal_MB"] = kKeptAfterLargeGoalMB;
  state.counters["over_goal"] = keptMB / kKeptAfterLargeGoalMB;
  std::remove(large.c_str());
  std::remove(plain.c_str());
  std::remove(saved.c_str());
}
BENCHMARK(BM_PlainAfterLarge)->Iterations(1)->Unit(benchmark::kMillisecond);

// The time is the save's; each save, which replaces the file of the one
// before, is followed by the floor: an atomic durable replace of another
// file of the same bytes in the same folder.
void BM_SaveProfile(benchmark::State& state) {
  const int events = static_cast<int>(state.range(0));
  const auto d = FullProfile(events);
  const std::string path = TempPath("save.pro");
  const std::string yardstick = TempPath("floor.bin");
  if (!d->SaveProfile(platform::Utf8ToWide(path))) {
    state.SkipWithError("save failed");
    return;
  }
  const std::string bytes = FileBytes(path);
  if (!ReplaceDurably(yardstick, bytes)) {
    state.SkipWithError("replace failed");
    return;
  }
  double saveMs = 0, floorMs = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    if (!d->SaveProfile(platform::Utf8ToWide(path))) state.SkipWithError("save failed");
    const auto t1 = std::chrono::steady_clock::now();
    if (!ReplaceDurably(yardstick, bytes)) state.SkipWithError("replace failed");
    const auto t2 = std::chrono::steady_clock::now();
    saveMs += Ms(t1 - t0);
    floorMs += Ms(t2 - t1);
    state.SetIterationTime(Ms(t1 - t0) / 1000.0);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["file_MB"] = static_cast<double>(bytes.size()) / kMB;
  state.counters["floor_ms"] = floorMs / n;
  state.counters["ratio"] = saveMs / floorMs;
  if (events == kMacroEvents) {
    state.counters["goal"] = kSaveOverReplace;
    state.counters["over_goal"] = saveMs / floorMs / kSaveOverReplace;
  }
  std::remove(path.c_str());
  std::remove(yardstick.c_str());
}
BENCHMARK(BM_SaveProfile)->Arg(10)->Arg(kMacroEvents)->UseManualTime()->Unit(benchmark::kMillisecond);

// The time is the load's, the memory it gives back included; each load is
// followed by pugixml's load_file of the same file. Both start from a heap
// with nothing free: what either left free (a plain load keeps its own) is
// given back after it, untimed, so that neither load finds pages the other
// left.
void BM_LoadProfile(benchmark::State& state) {
  const int events = static_cast<int>(state.range(0));
  const std::string path = TempPath("load.pro");
  const std::u16string widePath = platform::Utf8ToWide(path);
  if (!FullProfile(events)->SaveProfile(widePath)) {
    state.SkipWithError("save failed");
    return;
  }
  auto d = std::make_unique<CAppData>();
  double loadMs = 0, pugixmlMs = 0, faults = 0;
  for (auto _ : state) {
    rusage r0{}, r1{};
    ::getrusage(RUSAGE_SELF, &r0);
    const auto t0 = std::chrono::steady_clock::now();
    if (!d->LoadProfile(widePath)) state.SkipWithError("load failed");
    const auto t1 = std::chrono::steady_clock::now();
    ::getrusage(RUSAGE_SELF, &r1);
    faults += static_cast<double>(r1.ru_minflt - r0.ru_minflt);
    platform::GiveBackFreeMemory();
    const auto t2 = std::chrono::steady_clock::now();
    {
      pugi::xml_document doc;
      if (!doc.load_file(path.c_str())) state.SkipWithError("pugixml load failed");
    }
    const auto t3 = std::chrono::steady_clock::now();
    platform::GiveBackFreeMemory();
    loadMs += Ms(t1 - t0);
    pugixmlMs += Ms(t3 - t2);
    state.SetIterationTime(Ms(t1 - t0) / 1000.0);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["pugixml_ms"] = pugixmlMs / n;
  // Pages the load faults in: the price of the memory the last one gave back.
  state.counters["page_faults"] = faults / n;
  state.counters["ratio"] = loadMs / pugixmlMs;
  state.counters["goal"] = kLoadOverPugixml;
  state.counters["over_goal"] = loadMs / pugixmlMs / kLoadOverPugixml;
  std::remove(path.c_str());
}
BENCHMARK(BM_LoadProfile)->Arg(10)->Arg(kMacroEvents)->UseManualTime()->Unit(benchmark::kMillisecond);

// Loads one after another, each finding what the last one freed: what a user
// opening plain profiles in turn meets after the first. Beside
// BM_LoadProfile/10 it shows what a cold heap costs.
void BM_LoadProfileAgain(benchmark::State& state) {
  const std::string path = TempPath("again.pro");
  const std::u16string widePath = platform::Utf8ToWide(path);
  if (!FullProfile(static_cast<int>(state.range(0)))->SaveProfile(widePath)) {
    state.SkipWithError("save failed");
    return;
  }
  auto d = std::make_unique<CAppData>();
  if (!d->LoadProfile(widePath)) state.SkipWithError("load failed");
  double faults = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    rusage r0{}, r1{};
    ::getrusage(RUSAGE_SELF, &r0);
    if (!d->LoadProfile(widePath)) state.SkipWithError("load failed");
    ::getrusage(RUSAGE_SELF, &r1);
    faults += static_cast<double>(r1.ru_minflt - r0.ru_minflt);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["page_faults"] = faults / n;
  state.counters["goal_ms"] = kLoadGoalMs;
  state.counters["over_goal"] = Ms(std::chrono::steady_clock::now() - start) / n / kLoadGoalMs;
  std::remove(path.c_str());
}
BENCHMARK(BM_LoadProfileAgain)->Arg(10)->Unit(benchmark::kMillisecond);

// One save and one load of the 10-event profile, as a user meets them.
void BM_SaveAndLoad(benchmark::State& state) {
  const auto d = FullProfile(static_cast<int>(state.range(0)));
  const std::u16string path = platform::Utf8ToWide(TempPath("both.pro"));
  auto back = std::make_unique<CAppData>();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (!d->SaveProfile(path) || !back->LoadProfile(path)) state.SkipWithError("save or load failed");
  }
  const double ms = Ms(std::chrono::steady_clock::now() - start) / static_cast<double>(state.iterations());
  state.counters["goal_ms"] = kSaveAndLoadGoalMs;
  state.counters["over_goal"] = ms / kSaveAndLoadGoalMs;
  std::remove(platform::WideToUtf8(path).c_str());
}
BENCHMARK(BM_SaveAndLoad)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
