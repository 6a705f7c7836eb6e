// The vector pass of the mark search, written once over a vector type V and built once per
// instruction set (SSE2 in scan_marks.cc, AVX2 and AVX-512 in their own files with their flags).
#pragma once

#include <cstddef>

// Internal linkage on purpose: each file that includes this builds its own copy for its own
// instruction set, so no AVX2 copy can stand in for the SSE2 one at link time.
namespace {

inline bool IsMarkAnchor(char c) { return c == ':' || c == '=' || c == '/' || c == '-' || c == '(' || c == 'E'; }

// The tables of the vector bodies' close look, 16 bytes each, that a byte looks up by its low
// half (a look-up gives 0 for bytes from 80 to FF). The anchors' low halves differ but for '-'
// and '=' (E 5, ( 8, : A, - and = D, / F), so such a look-up tells an anchor's kind, and the
// bytes that may stand beside it, in one step ('-' takes what '=' accepts, a superset). Whether
// a byte is an anchor is looked up by the low half of (byte + 1) / 2 instead, one average away,
// where all six differ (E 3, ( 4, - 7, / 8, : D, = F), and a byte from 80 to FE lands on a
// slot of an ASCII anchor or none. Each byte after an anchor gets the bits of what it is (a blank, a CR, a digit,
// "0", "R", "x": each a low half and a high half, so two look-ups and an AND tell them), and each
// anchor looks up the bits it accepts by its kind: one AND tests every kind at once. Three digits
// after any anchor make a candidate, as after a colon (others are seldom followed so), and a
// blank or CR before any anchor, as before ':', '=' or '/': still a superset. The Is tables give
// back the byte itself where it is one they stand for: each low half has at most one such byte,
// and the others get one that no byte of that low half equals.
struct CloseLook {
  static constexpr char kBlank = 1, kCr = 2, kDigit = 4, kZero = 8, kR = 16, kX = 32;
  static constexpr char kIsAnchor[16] = {-1, -1, -1, 'E', '(', -1, -1, '-', '/', -1, -1, -1, -1, ':', -1, '='};
  static constexpr char kWhatLow[16] = {kBlank | kDigit | kZero, kDigit, kDigit | kR, kDigit, kDigit, kDigit,
                                        kDigit, kDigit, kDigit | kX, kDigit, 0, 0, 0, kCr, 0, 0};
  static constexpr char kWhatHigh[16] = {kCr, 0, kBlank, kDigit | kZero, 0, kR, 0, kX, 0, 0, 0, 0, 0, 0, 0, 0};
  static constexpr char kAccepts[16] = {0, 0, 0, 0, 0, kR | kX | kCr | kDigit, 0, 0, kZero | kCr | kDigit, 0,
                                        kBlank | kCr | kDigit, 0, 0, kBlank | kCr | kDigit, 0, kBlank | kCr | kDigit};
  // A digit after the anchor counts only with a digit or CR two bytes on (a CR among the three
  // digits is the byte after the anchor itself, or makes the third a digit or a CR).
  static constexpr char kIsDigitOrCr[16] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', -1, -1, -1, '\r', -1, -1};
  static constexpr char kIsBlankOrCr[16] = {' ', -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, '\r', -1, -1};
};

// The close look's constants as the vectors of one instruction set, made once a search: V
// supplies Table (a table above in every 16 bytes of a vector) and Splat (a byte in every place).
template <typename V>
struct CloseLookTables {
  using Vec = typename V::Vec;
  Vec is_anchor = V::Table(CloseLook::kIsAnchor);
  Vec low_half = V::Splat(0x0F);
  Vec what_low = V::Table(CloseLook::kWhatLow);
  Vec what_high = V::Table(CloseLook::kWhatHigh);
  Vec accepts = V::Table(CloseLook::kAccepts);
  Vec digit = V::Splat(CloseLook::kDigit);
  Vec not_digit = V::Splat(static_cast<char>(~CloseLook::kDigit));
  Vec digit_or_cr = V::Table(CloseLook::kIsDigitOrCr);
  Vec blank_or_cr = V::Table(CloseLook::kIsBlankOrCr);
  Vec zero = V::Splat(0);
};

// The first candidate in [p, end), or end; bytes [lo, end) may be read. A candidate is an
// anchor whose neighbours, read raw, may make it a mark: a superset of the marks, so a CR beside
// an anchor makes it one, as the CR will not be there when the line is handed out. V supplies
// Load, and on a Mask of a vector's bytes (a vector of 00 or FF bytes, or a bit a byte): Or, Any,
// First (the first byte set), Anchors (set where a byte is an anchor) and CandidatesAt (the
// candidates of the vector at p, given its anchors; it reads p - 1 to p + kWidth + 2), both with
// the constants of a Tables made once. Most of a log holds no anchor at all, so two vectors are
// tested for anchors with one branch, and only a turn that holds one is looked at closely. A /FP
// or /TS log has anchors on nearly every turn, at no foreseeable place, so both vectors of such
// a turn are looked at, whichever holds them: one branch that the processor cannot foresee costs
// more than a close look.
template <typename V>
const char* FindCandidate(const char* lo, const char* p, const char* end) {
  constexpr size_t kWidth = V::kWidth;
  using Mask = typename V::Mask;
  if (p == lo && p < end) {  // no byte before it to load
    if (IsMarkAnchor(*p)) return p;
    ++p;
  }
  const typename V::Tables tables;
  // The last turn reads up to p + 2 * kWidth + 2, so turns start before end - (2 * kWidth + 2).
  const char* last = static_cast<size_t>(end - p) > 2 * kWidth + 2 ? end - (2 * kWidth + 2) : p;
  for (; p < last; p += 2 * kWidth) {
    Mask a0 = V::Anchors(tables, V::Load(p)), a1 = V::Anchors(tables, V::Load(p + kWidth));
    if (!V::Any(V::Or(a0, a1))) continue;
    Mask m0 = V::CandidatesAt(tables, p, a0), m1 = V::CandidatesAt(tables, p + kWidth, a1);
    if (!V::Any(V::Or(m0, m1))) continue;
    return V::Any(m0) ? p + V::First(m0) : p + kWidth + V::First(m1);
  }
  for (; static_cast<size_t>(end - p) >= kWidth + 3; p += kWidth) {
    Mask m = V::CandidatesAt(tables, p, V::Anchors(tables, V::Load(p)));
    if (V::Any(m)) return p + V::First(m);
  }
  for (; p < end; ++p) {
    if (IsMarkAnchor(*p)) return p;
  }
  return end;
}

}  // namespace
