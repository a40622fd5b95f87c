/*
 * Computes each colour's relative luminance, takes their contrast ratio, and falls back to white
 * or near black when text is too faint.
 */
#include "toolkit/core/TextContrast.h"

#include <algorithm>
#include <cmath>

namespace Nuvex {
namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kNearBlack = 0x050505;
constexpr double kMinimum = 3.0;

// Relative luminance of a COLORREF (sRGB channels made linear).
double Luminance(COLORREF c) {
  auto channel = [](unsigned v) {
    double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  // COLORREF holds red in the low byte, so red takes the 0.2126 weight.
  return 0.2126 * channel(c & 0xFF) + 0.7152 * channel((c >> 8) & 0xFF) + 0.0722 * channel((c >> 16) & 0xFF);
}

}  // namespace

double TextContrast::Ratio(COLORREF a, COLORREF b) {
  double la = Luminance(a);
  double lb = Luminance(b);
  // Example: white on black gives (1 + 0.05) / (0 + 0.05) = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

COLORREF TextContrast::Readable(COLORREF text, COLORREF background) {
  if (Ratio(text, background) >= kMinimum) return text;
  // On a tie, white wins.
  return Ratio(kWhite, background) >= Ratio(kNearBlack, background) ? kWhite : kNearBlack;
}

}  // namespace Nuvex
