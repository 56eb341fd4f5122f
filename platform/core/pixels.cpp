#include "platform/core/pixels.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KORVANE_BLEND_AVX2 1
#else
#define KORVANE_BLEND_AVX2 0
#endif

namespace platform {

namespace {

constexpr int kFracBits = 16;
constexpr std::int64_t kOne = std::int64_t{1} << kFracBits;
constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr std::uint32_t kColourBits = 0x00FFFFFFu;

RECT Intersect(const RECT& a, const RECT& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// Where one target coordinate samples the source along one axis: the two
// neighbours and the weight of the second (0..255).
struct Sample {
  int first, second, weight;
};

// Source positions are taken in 16.16 fixed point from pixel centres, so
// every target pixel's sample is a pure function of its own coordinate.
class Axis {
 public:
  // `first` and `last` bound the pixels that may be read.
  Axis(int fromStart, int fromLength, int toStart, int toLength, int first, int last)
      : from_(fromStart), first_(first), last_(last), to_(toStart),
        step_(static_cast<std::int64_t>(fromLength) * kOne / toLength) {}

  Sample At(int t) const {
    const std::int64_t centre = from_ * kOne + (t - to_) * step_ + step_ / 2;
    const std::int64_t pos = centre - kOne / 2;
    Sample s{};
    if (pos < first_ * kOne) {
      s.first = s.second = first_;
      return s;
    }
    s.first = static_cast<int>(pos >> kFracBits);
    if (s.first >= last_) {
      s.first = s.second = last_;
      return s;
    }
    s.weight = static_cast<int>((pos & (kOne - 1)) >> (kFracBits - 8));
    // A neighbour of weight 0 is not read: it cannot tint, nor count as key.
    s.second = s.weight == 0 ? s.first : s.first + 1;
    return s;
  }

 private:
  int from_, first_, last_, to_;
  std::int64_t step_;
};

// CutOutKey is plain enough for the compiler to vectorise; on a processor
// with AVX2 a second build of it runs.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define KORVANE_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define KORVANE_WIDE_VECTORS
#endif

#if KORVANE_BLEND_AVX2
// Both blends use a + ((b - a) * w + 128) / 256, rounded down, which equals
// (a * (256 - w) + b * w + 128) / 256 exactly (256 a is a whole multiple);
// the multiply-high with rounding of (b - a) by w << 7 gives that quotient in
// one step on 16-bit lanes. w is below 256, so w << 7 fits a signed lane.
__attribute__((target("avx2"))) inline __m256i BlendLanes(__m256i a, __m256i b, __m256i weight) {
  return _mm256_add_epi16(a, _mm256_mulhrs_epi16(_mm256_sub_epi16(b, a), weight));
}

__attribute__((target("avx2"))) int BlendRowsAvx2(const std::uint8_t* a, const std::uint8_t* b, int w,
                                                  std::uint8_t* out, int bytes) {
  const __m256i weight = _mm256_set1_epi16(static_cast<short>(w << 7));
  const __m256i zero = _mm256_setzero_si256();
  int i = 0;
  for (; i + 32 <= bytes; i += 32) {
    const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
    const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
    // Unpacking and packing both work within 128-bit halves: bytes keep their places.
    const __m256i lo = BlendLanes(_mm256_unpacklo_epi8(va, zero), _mm256_unpacklo_epi8(vb, zero), weight);
    const __m256i hi = BlendLanes(_mm256_unpackhi_epi8(va, zero), _mm256_unpackhi_epi8(vb, zero), weight);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(lo, hi));
  }
  return i;
}

__attribute__((target("avx2"))) int BlendColumnsAvx2(const std::uint32_t* src, const std::int32_t* first,
                                                     const std::int32_t* second, const std::uint32_t* weight,
                                                     std::uint32_t* out, std::uint8_t* keyed, std::uint32_t key,
                                                     int count) {
  const __m256i lowBytes = _mm256_set1_epi32(0x00FF00FF);
  const __m256i colourBits = _mm256_set1_epi32(static_cast<int>(kColourBits));
  const __m256i keyBits = _mm256_set1_epi32(static_cast<int>(key));
  const auto* pixels = reinterpret_cast<const int*>(src);
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i a = _mm256_i32gather_epi32(pixels, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(first + i)), 4);
    const __m256i b = _mm256_i32gather_epi32(pixels, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(second + i)), 4);
    const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weight + i));
    const __m256i w7 = _mm256_slli_epi32(_mm256_or_si256(w, _mm256_slli_epi32(w, 16)), 7);
    // Red and blue in the low bytes of the 16-bit lanes, then green and alpha.
    const __m256i rb = BlendLanes(_mm256_and_si256(a, lowBytes), _mm256_and_si256(b, lowBytes), w7);
    const __m256i ag = BlendLanes(_mm256_srli_epi16(a, 8), _mm256_srli_epi16(b, 8), w7);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_or_si256(rb, _mm256_slli_epi16(ag, 8)));
    const __m256i hits = _mm256_or_si256(_mm256_cmpeq_epi32(_mm256_and_si256(a, colourBits), keyBits),
                                         _mm256_cmpeq_epi32(_mm256_and_si256(b, colourBits), keyBits));
    // Eight lanes of 0 or -1 to eight bytes of 0 or 1 (packing stays within halves).
    const __m256i words = _mm256_packs_epi32(hits, hits);
    const __m256i bytes = _mm256_packs_epi16(words, words);
    const std::uint32_t low = static_cast<std::uint32_t>(_mm256_cvtsi256_si32(bytes)) & 0x01010101u;
    const std::uint32_t high =
        static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm256_extracti128_si256(bytes, 1))) & 0x01010101u;
    std::memcpy(keyed + i, &low, sizeof low);
    std::memcpy(keyed + i + 4, &high, sizeof high);
  }
  return i;
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

}  // namespace

namespace blend {
namespace {

// One weight for the whole row (the vertical blend), byte by byte:
// out = (a * (256 - w) + b * w + 128) / 256, exact for w = 0.
void RowsPortable(const std::uint8_t* __restrict a, const std::uint8_t* __restrict b, int w,
                  std::uint8_t* __restrict out, int bytes) {
  const std::uint16_t wb = static_cast<std::uint16_t>(w), wa = static_cast<std::uint16_t>(256 - w);
  for (int i = 0; i < bytes; ++i) {
    out[i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(a[i] * wa + b[i] * wb + 128) >> 8);
  }
}

// The horizontal blend of one source row: each column's two neighbours with
// its own weight, two channels at a time in 16-bit halves of a 32-bit lane
// (red and blue, then alpha and green). Marks the columns whose neighbours
// hold the key.
void ColumnsPortable(const std::uint32_t* __restrict src, const std::int32_t* __restrict first,
                     const std::int32_t* __restrict second, const std::uint32_t* __restrict weight,
                     std::uint32_t* __restrict out, std::uint8_t* __restrict keyed, std::uint32_t key, int count) {
  for (int i = 0; i < count; ++i) {
    const std::uint32_t a = src[first[i]], b = src[second[i]];
    const std::uint32_t wb = weight[i], wa = 256u - wb;
    const std::uint32_t rb = (((a & 0xFF00FFu) * wa + (b & 0xFF00FFu) * wb + 0x800080u) >> 8) & 0xFF00FFu;
    const std::uint32_t ag = (((a >> 8) & 0xFF00FFu) * wa + ((b >> 8) & 0xFF00FFu) * wb + 0x800080u) & 0xFF00FF00u;
    out[i] = rb | ag;
    keyed[i] = static_cast<std::uint8_t>(((a & kColourBits) == key) | ((b & kColourBits) == key));
  }
}

}  // namespace

bool Wide() {
#if KORVANE_BLEND_AVX2
  return HasAvx2();
#else
  return false;
#endif
}

void Rows(const std::uint8_t* a, const std::uint8_t* b, int w, std::uint8_t* out, int bytes, bool wide) {
  int done = 0;
#if KORVANE_BLEND_AVX2
  if (wide) done = BlendRowsAvx2(a, b, w, out, bytes);
#else
  (void)wide;
#endif
  RowsPortable(a + done, b + done, w, out + done, bytes - done);
}

void Columns(const std::uint32_t* src, const std::int32_t* first, const std::int32_t* second,
             const std::uint32_t* weight, std::uint32_t* out, std::uint8_t* keyed, std::uint32_t key, int count,
             bool wide) {
  int done = 0;
#if KORVANE_BLEND_AVX2
  if (wide) done = BlendColumnsAvx2(src, first, second, weight, out, keyed, key, count);
#else
  (void)wide;
#endif
  ColumnsPortable(src, first + done, second + done, weight + done, out + done, keyed + done, key, count - done);
}

}  // namespace blend

namespace {

inline const std::uint8_t* BytesOf(const std::vector<std::uint32_t>& v) {
  return reinterpret_cast<const std::uint8_t*>(v.data());
}

// Stretches the clip rectangles inside `bounds`, band by band (rectangles of
// one band share their rows, as a region lists them). Each source row is
// stretched horizontally once over the columns a band needs and kept while
// the target rows that blend it are written.
class RegionStretcher {
 public:
  RegionStretcher(const PixelRows& source, const PixelRows& target, const Axis& xs, const Axis& ys,
                  const RECT& bounds, const std::uint32_t* key)
      : source_(source), target_(target), ys_(ys), bounds_(bounds), key_(key) {
    const std::size_t w = static_cast<std::size_t>(bounds.Width());
    columns_.resize(w);
    weights_.resize(w);
    firsts_.resize(w);
    seconds_.resize(w);
    for (std::size_t k = 0; k < w; ++k) {
      const Sample c = xs.At(bounds.left + static_cast<int>(k));
      columns_[k] = c;
      firsts_[k] = c.first;
      seconds_[k] = c.second;
      weights_[k] = static_cast<std::uint32_t>(c.weight);
    }
    for (Row& row : rows_) {
      row.pixels.resize(w);
      row.keyed.resize(w);
    }
  }

  void Run(std::span<const RECT> rects) {
    std::size_t i = 0;
    while (i < rects.size()) {
      std::size_t end = i + 1;
      Span columns{rects[i].left - bounds_.left, rects[i].right - bounds_.left};
      while (end < rects.size() && rects[end].top == rects[i].top && rects[end].bottom == rects[i].bottom) {
        columns.first = std::min(columns.first, rects[end].left - bounds_.left);
        columns.last = std::max(columns.last, rects[end].right - bounds_.left);
        ++end;
      }
      RunBand(rects.subspan(i, end - i), columns);
      i = end;
    }
  }

 private:
  // Columns [first, last) as offsets into the bounds.
  struct Span {
    int first, last;
    bool Holds(const Span& o) const { return first <= o.first && o.last <= last; }
  };
  struct Row {
    int sourceY = -1;
    Span columns{0, 0};
    std::vector<std::uint32_t> pixels;
    std::vector<std::uint8_t> keyed;  // the blend touches a key pixel
    bool anyKey = false;
    unsigned age = 0;  // when it was stretched, to replace the older one
  };

  void RunBand(std::span<const RECT> band, const Span& columns) {
    for (int y = band.front().top; y < band.front().bottom; ++y) {
      const Sample sy = ys_.At(y);
      const Row& a = RowOf(sy.first, columns, nullptr);
      const Row& b = RowOf(sy.second, columns, &a);
      for (const RECT& r : band) WriteSpan(y, {r.left - bounds_.left, r.right - bounds_.left}, a, b, sy);
    }
  }

  void WriteSpan(int y, const Span& span, const Row& a, const Row& b, const Sample& sy) {
    const int n = span.last - span.first;
    const std::size_t at = static_cast<std::size_t>(span.first);
    std::uint32_t* out = target_.Row(y) + bounds_.left + span.first;
    if (sy.weight == 0) {
      std::memcpy(out, a.pixels.data() + at, static_cast<std::size_t>(n) * sizeof(std::uint32_t));
    } else {
      blend::Rows(BytesOf(a.pixels) + at * 4, BytesOf(b.pixels) + at * 4, sy.weight,
                  reinterpret_cast<std::uint8_t*>(out), n * 4, wide_);
    }
    if (!a.anyKey && !b.anyKey) return;
    for (int i = 0; i < n; ++i) {
      const std::size_t k = at + static_cast<std::size_t>(i);
      // Where the plain blend is the key the pixel stays see-through, so the
      // outline is the unkeyed stretch's; elsewhere the key must not tint.
      if ((a.keyed[k] || b.keyed[k]) && (out[i] & kColourBits) != *key_) out[i] = BlendWithoutKey(columns_[k], sy);
    }
  }

  // The blend of the pixels a target pixel reads, the key's left out and the
  // others' weights scaled up to the whole.
  std::uint32_t BlendWithoutKey(const Sample& sx, const Sample& sy) const {
    const std::uint32_t* rowA = source_.Row(sy.first);
    const std::uint32_t* rowB = source_.Row(sy.second);
    const std::uint32_t pixels[4] = {rowA[sx.first], rowA[sx.second], rowB[sx.first], rowB[sx.second]};
    const std::uint32_t wx = static_cast<std::uint32_t>(sx.weight), wy = static_cast<std::uint32_t>(sy.weight);
    const std::uint32_t weights[4] = {(256 - wx) * (256 - wy), wx * (256 - wy), (256 - wx) * wy, wx * wy};
    std::uint32_t total = 0, red = 0, green = 0, blue = 0;
    for (int j = 0; j < 4; ++j) {
      if ((pixels[j] & kColourBits) == *key_) continue;
      total += weights[j];
      red += weights[j] * ((pixels[j] >> 16) & 0xFFu);
      green += weights[j] * ((pixels[j] >> 8) & 0xFFu);
      blue += weights[j] * (pixels[j] & 0xFFu);
    }
    // No weight off the key: the plain blend was the key itself.
    if (total == 0) return *key_ | kOpaque;
    const auto channel = [total](std::uint32_t sum) { return (sum + total / 2) / total; };
    return kOpaque | (channel(red) << 16) | (channel(green) << 8) | channel(blue);
  }

  // Source row y stretched over at least `columns`, from the two kept rows;
  // `keep` is not replaced.
  const Row& RowOf(int y, const Span& columns, const Row* keep) {
    for (Row& row : rows_) {
      if (row.sourceY == y && row.columns.Holds(columns)) return row;
    }
    Row& row = (&rows_[0] == keep) ? rows_[1] : (&rows_[1] == keep ? rows_[0] : Older());
    StretchRow(y, columns, row);
    row.age = ++clock_;
    return row;
  }
  Row& Older() { return rows_[0].age <= rows_[1].age ? rows_[0] : rows_[1]; }

  void StretchRow(int y, const Span& columns, Row& row) {
    const std::size_t at = static_cast<std::size_t>(columns.first);
    const int n = columns.last - columns.first;
    // Without a key, a value no pixel's colour bits can equal.
    const std::uint32_t key = key_ ? *key_ : ~0u;
    blend::Columns(source_.Row(y), firsts_.data() + at, seconds_.data() + at, weights_.data() + at,
                   row.pixels.data() + at, row.keyed.data() + at, key, n, wide_);
    row.anyKey = key_ && std::memchr(row.keyed.data() + at, 1, static_cast<std::size_t>(n)) != nullptr;
    row.sourceY = y;
    row.columns = columns;
  }

  const PixelRows& source_;
  const PixelRows& target_;
  const Axis& ys_;
  RECT bounds_;
  const std::uint32_t* key_;
  std::vector<Sample> columns_;
  // The columns again, one array per field for the vectorised blend.
  std::vector<std::int32_t> firsts_, seconds_;
  std::vector<std::uint32_t> weights_;
  Row rows_[2];
  unsigned clock_ = 0;
  const bool wide_ = blend::Wide();
};

// Equal sizes: a plain copy, offset by (dx, dy) into the source.
void CopyPixels(const PixelRows& source, const PixelRows& target, const RECT& area, int dx, int dy) {
  const std::size_t bytes = static_cast<std::size_t>(area.Width()) * sizeof(std::uint32_t);
  for (int y = area.top; y < area.bottom; ++y) {
    std::memcpy(target.Row(y) + area.left, source.Row(y + dy) + area.left + dx, bytes);
  }
}

}  // namespace

KORVANE_WIDE_VECTORS
bool CutOutKey(std::uint32_t* __restrict row, std::uint8_t* __restrict shape, int count, std::uint32_t key) {
  const std::uint32_t opaqueKey = (key & kColourBits) | kOpaque;
  std::uint8_t changed = 0;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t px = row[i];
    const std::uint8_t shows = (px != opaqueKey) & ((px >> 24) != 0);
    row[i] = shows ? px : 0u;
    changed |= static_cast<std::uint8_t>(shape[i] ^ shows);
    shape[i] = shows;
  }
  return changed != 0;
}

void StretchPixels(const PixelRows& source, const RECT& from, const PixelRows& target, const RECT& to,
                   std::span<const RECT> clip, const COLORREF* key) {
  if (!source.bits || !target.bits || to.IsEmpty() || from.IsEmpty()) return;
  const RECT src = Intersect(from, {0, 0, source.width, source.height});
  if (src.IsEmpty()) return;
  const RECT limit = Intersect(to, {0, 0, target.width, target.height});
  std::vector<RECT> rects;
  rects.reserve(clip.size());
  RECT bounds{limit.right, limit.bottom, limit.left, limit.top};
  for (const RECT& c : clip) {
    const RECT r = Intersect(c, limit);
    if (r.IsEmpty()) continue;
    rects.push_back(r);
    bounds = {std::min(bounds.left, r.left), std::min(bounds.top, r.top), std::max(bounds.right, r.right),
              std::max(bounds.bottom, r.bottom)};
  }
  if (rects.empty()) return;
  if (from.Width() == to.Width() && from.Height() == to.Height() && from == src) {
    for (const RECT& r : rects) CopyPixels(source, target, r, from.left - to.left, from.top - to.top);
    return;
  }
  // Sampling follows the requested rectangles; clipping `from` only limits
  // which source pixels can be read.
  const Axis xs(from.left, from.Width(), to.left, to.Width(), src.left, src.right - 1);
  const Axis ys(from.top, from.Height(), to.top, to.Height(), src.top, src.bottom - 1);
  std::uint32_t keyBits = 0;
  if (key) keyBits = (static_cast<std::uint32_t>(GetRValue(*key)) << 16) |
                     (static_cast<std::uint32_t>(GetGValue(*key)) << 8) | static_cast<std::uint32_t>(GetBValue(*key));
  RegionStretcher(source, target, xs, ys, bounds, key ? &keyBits : nullptr).Run(rects);
}

}  // namespace platform
