// Validating and normalising firmware images. Open checks the chosen file on
// the interface thread, so the largest image taken (16 MiB) must check in
// well under 100 ms: thousands of lines a millisecond, while the link takes
// one report a millisecond.
#include <benchmark/benchmark.h>

#include <string>

#include "app/firmware/firmware_image.h"
#include "sim/SimFirmwareImage.h"

namespace {

// A sound image of about `bytes` bytes of file text, LF-ended so every line
// is rewritten.
std::string ImageOfFileSize(std::size_t bytes) {
  sim::SampleImage sample;
  sample.lineEnd = sim::LineEnd::Lf;
  // A 16-byte record takes 44 characters of text.
  sample.dataBytes = (bytes - 64) / 44 * 16;
  return sim::MakeFirmwareImage(sample);
}

void BM_ValidateImage(benchmark::State& state) {
  const std::string image = ImageOfFileSize(static_cast<std::size_t>(state.range(0)) << 20);
  for (auto _ : state) {
    const ImageCheck check = ValidateFirmwareImage(image);
    if (!check.ok()) state.SkipWithError("sample image refused");
    benchmark::DoNotOptimize(check.text.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(image.size()));
}
BENCHMARK(BM_ValidateImage)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
