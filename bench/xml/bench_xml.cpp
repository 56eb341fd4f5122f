// Parse, build and save of a profile-sized and of a 10 MB document, and
// loading a large real-world file (the shared MIME database of Debian's
// shared-mime-info), side by side with pugixml. The "ratio" counters give
// our time over pugixml's, "goal" the ratio to meet: LoadFile with ParseText
// within 1.5 times load_file, the parse alone at parity.

#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/xml/xml_document.h"
#include "platform/core/codepage.h"

namespace {

// A profile of 82 keys: libraries, colours and both layers of every key.
std::u16string ProfileText() {
  CXmlDocument doc(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
  auto list = [&](int items) {
    doc.AppendElement(u"List");
    const int l = doc.m_nCurrent;
    for (const char16_t* a : {u"SizeOfView", u"ViewStartAt", u"CursorPos", u"Cycles", u"IsAutoInterval",
                              u"Delay", u"PlayMode"})
      doc.SetAttribute(l, a, 0);
    doc.EnterElement();
    for (int i = 0; i < items; ++i) {
      doc.AppendElement(u"x");
      doc.SetAttribute(doc.m_nCurrent, u"ID", i);
      doc.SetAttribute(doc.m_nCurrent, u"t1", u"<50 ms>");
      doc.EnterElement();
      doc.AppendElement(u"List");
      doc.SetAttribute(doc.m_nCurrent, u"SizeOfView", 6);
      doc.LeaveElement();
    }
    doc.LeaveElement();
  };
  doc.AppendElement(u"Korvane");
  doc.EnterElement();
  for (const char16_t* lib : {u"PredefinedCombo", u"PredefinedMacro", u"PredefinedEmu"}) {
    doc.AppendElement(lib);
    doc.EnterElement();
    list(20);
    doc.LeaveElement();
  }
  doc.AppendElement(u"BackgroundLightSettings");
  doc.EnterElement();
  for (int k = 1; k <= 82; ++k) {
    doc.AppendElement(u"AREA");
    doc.SetAttribute(doc.m_nCurrent, u"ID", k);
    doc.SetAttribute(doc.m_nCurrent, u"Red", 255);
    doc.SetAttribute(doc.m_nCurrent, u"Green", 0);
    doc.SetAttribute(doc.m_nCurrent, u"Blue", 0);
  }
  doc.LeaveElement();
  doc.AppendElement(u"CurrentSettings");
  doc.EnterElement();
  for (int k = 1; k <= 82; ++k) {
    for (int l = 0; l < 2; ++l) {
      doc.AppendElement(u"KEY");
      doc.SetAttribute(doc.m_nCurrent, u"ID", k);
      doc.SetAttribute(doc.m_nCurrent, u"Level", l);
      doc.SetAttribute(doc.m_nCurrent, u"Mode", 1);
      doc.SetAttribute(doc.m_nCurrent, u"HWCode", k);
      doc.EnterElement();
      doc.AppendElement(u"ComboKey");
      doc.EnterElement();
      list(1);
      doc.LeaveElement();
      doc.LeaveElement();
    }
  }
  doc.LeaveElement();
  doc.LeaveElement();
  return doc.m_strText;
}

// About 10 MB of UTF-8: a root holding many KEY elements with text and children.
std::u16string LargeText() {
  std::u16string text = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Korvane>\r\n";
  const std::u16string key =
      u"<KEY ID=\"12\" Level=\"1\" Mode=\"3\" HWCode=\"44\">\r\n<ComboKey>\r\n"
      u"<List SizeOfView=\"6\" ViewStartAt=\"0\" CursorPos=\"0\" Cycles=\"1\" IsAutoInterval=\"0\" "
      u"Delay=\"30\" PlayMode=\"0\">\r\n<x ID=\"0\" t1=\"&lt;50 ms&gt;\">caf\u00e9</x>\r\n</List>\r\n"
      u"</ComboKey>\r\n</KEY>\r\n";
  while (text.size() < 10u * 1000 * 1000) text += key;
  text += u"</Korvane>\r\n";
  return text;
}

constexpr double kLoadGoal = 1.5;
constexpr double kParseGoal = 1.0;
constexpr const char* kRealWorldFile = "/usr/share/mime/packages/freedesktop.org.xml";

const std::u16string& Profile() {
  static const std::u16string text = ProfileText();
  return text;
}
const std::u16string& Large() {
  static const std::u16string text = LargeText();
  return text;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Our parse of the UTF-16 text against pugixml's parse of the UTF-8 bytes,
// each on the text form it keeps and each in place: the copies are made
// outside the timed part. Building and releasing the index or the node tree
// is timed on both sides.
void ParseBoth(benchmark::State& state, const std::u16string& text) {
  const std::string utf8 = platform::WideToUtf8(text);
  double ours = 0, theirs = 0;
  int elements = 0;
  for (auto _ : state) {
    std::string bytes = utf8;
    auto doc = std::make_unique<CXmlDocument>();
    doc->m_strText = text;
    auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(doc->ParseText());
    elements = doc->RecordCount() - 1;
    doc.reset();
    auto t1 = std::chrono::steady_clock::now();
    {
      pugi::xml_document pdoc;
      benchmark::DoNotOptimize(pdoc.load_buffer_inplace(bytes.data(), bytes.size()));
    }
    auto t2 = std::chrono::steady_clock::now();
    ours += Seconds(t1 - t0);
    theirs += Seconds(t2 - t1);
  }
  state.counters["elements"] = elements;
  state.counters["ratio"] = ours / theirs;
  state.counters["goal"] = kParseGoal;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(utf8.size()));
}

// The real-world file's text as LoadFile gives it; empty without the file.
const std::u16string& RealWorld() {
  static const std::u16string text = [] {
    std::u16string t;
    CXmlDocument::LoadFile(platform::Utf8ToWide(kRealWorldFile), nullptr, nullptr, t);
    return t;
  }();
  return text;
}

void BM_ParseProfile(benchmark::State& state) { ParseBoth(state, Profile()); }
void BM_ParseLarge(benchmark::State& state) { ParseBoth(state, Large()); }
void BM_ParseRealWorld(benchmark::State& state) {
  if (RealWorld().empty()) {
    state.SkipWithError("no shared MIME database on this machine");
    return;
  }
  ParseBoth(state, RealWorld());
}

// From the file: LoadFile (decode) and ParseText against pugixml's load_file.
void LoadPathBoth(benchmark::State& state, const std::string& path) {
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    {
      CXmlDocument doc;
      CXmlDocument::LoadFile(platform::Utf8ToWide(path), &doc.m_nFlags, &doc.m_strLog, doc.m_strText);
      benchmark::DoNotOptimize(doc.ParseText());
    }
    auto t1 = std::chrono::steady_clock::now();
    {
      pugi::xml_document pdoc;
      benchmark::DoNotOptimize(pdoc.load_file(path.c_str()));
    }
    auto t2 = std::chrono::steady_clock::now();
    ours += Seconds(t1 - t0);
    theirs += Seconds(t2 - t1);
  }
  state.counters["ratio"] = ours / theirs;
  state.counters["goal"] = kLoadGoal;
}

void LoadBoth(benchmark::State& state, const std::u16string& text) {
  const std::string path = "/tmp/korvane_bench_xml_" + std::to_string(::getpid()) + ".xml";
  CXmlDocument::SaveFile(platform::Utf8ToWide(path), text, nullptr, nullptr);
  LoadPathBoth(state, path);
  std::remove(path.c_str());
}

void BM_LoadProfile(benchmark::State& state) { LoadBoth(state, Profile()); }
void BM_LoadLarge(benchmark::State& state) { LoadBoth(state, Large()); }
void BM_LoadRealWorld(benchmark::State& state) {
  if (RealWorld().empty()) {
    state.SkipWithError("no shared MIME database on this machine");
    return;
  }
  LoadPathBoth(state, kRealWorldFile);
}

// Saving the parsed document: encode and write against pugixml's save_file.
void SaveBoth(benchmark::State& state, const std::u16string& text) {
  const std::string path = "/tmp/korvane_bench_xml_save_" + std::to_string(::getpid()) + ".xml";
  const std::u16string wpath = platform::Utf8ToWide(path);
  pugi::xml_document pdoc;
  const std::string utf8 = platform::WideToUtf8(text);
  pdoc.load_buffer(utf8.data(), utf8.size());
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(CXmlDocument::SaveFile(wpath, text, nullptr, nullptr));
    auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(pdoc.save_file(path.c_str(), "", pugi::format_raw));
    auto t2 = std::chrono::steady_clock::now();
    ours += Seconds(t1 - t0);
    theirs += Seconds(t2 - t1);
  }
  std::remove(path.c_str());
  state.counters["ratio"] = ours / theirs;
}

void BM_SaveProfile(benchmark::State& state) { SaveBoth(state, Profile()); }
void BM_SaveLarge(benchmark::State& state) { SaveBoth(state, Large()); }

// Building the profile with the editing operations (as the profile writer does).
void BM_BuildProfile(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ProfileText());
}

}  // namespace

BENCHMARK(BM_ParseProfile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseRealWorld)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadProfile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadRealWorld)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveProfile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildProfile)->Unit(benchmark::kMillisecond);
