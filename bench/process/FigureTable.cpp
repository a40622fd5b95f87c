/*
 * Keeps figures in the order they were added, each on the heap, so the references that Add returns
 * stay valid as the vector grows. Print walks them once in that order and writes a group heading
 * each time the group differs from the figure before it, so figures of one group must be added one
 * after another or their heading repeats. Notes are gathered during that walk and printed after
 * the whole table, each prefixed with its group and name.
 */
#include "bench/process/FigureTable.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace ProcessBench {
namespace {

std::string Value(double value, const std::string& unit) {
  char text[32];
  if (value >= 100)
    std::snprintf(text, sizeof text, "%.0f", value);
  else
    std::snprintf(text, sizeof text, "%.1f", value);
  return std::string(text) + (unit.empty() ? "" : " " + unit);
}

// Text already at or past `width` is returned whole, so a long name shifts the later columns
// instead of being cut; `right` puts the spaces first: Pad("ok", 5, true) gives "   ok".
std::string Pad(const std::string& text, std::size_t width, bool right) {
  if (text.size() >= width) return text;
  std::string space(width - text.size(), ' ');
  return right ? space + text : text + space;
}

}  // namespace

// 0 for no values; Print shows dashes for such figures, so this 0 is not printed.
double Figure::Min() const {
  return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

double Figure::Max() const {
  return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// Sorts a copy so `values` keeps its run order; an even count averages the two middle values: {4,
// 1, 3, 2} sorts to {1, 2, 3, 4}, middle is 2, giving (2 + 3) / 2 = 2.5.
double Figure::Median() const {
  if (values.empty()) return 0;
  std::vector<double> sorted = values;
  std::sort(sorted.begin(), sorted.end());
  std::size_t middle = sorted.size() / 2;
  return sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

Figure& FigureTable::Add(Figure figure) {
  figures_.push_back(std::make_unique<Figure>(std::move(figure)));
  return *figures_.back();
}

// Linear search; the first figure added under that group and name wins.
const Figure* FigureTable::Find(const std::string& group, const std::string& name) const {
  for (const auto& figure : figures_)
    if (figure->group == group && figure->name == name) return figure.get();
  return nullptr;
}

void FigureTable::Print(std::ostream& out) const {
  constexpr std::size_t kName = 34, kRuns = 5, kValue = 11;
  out << Pad("", kName, false) << Pad("runs", kRuns, true) << Pad("min", kValue, true) << Pad("median", kValue, true)
      << Pad("max", kValue, true) << "   target\n";
  std::string group;
  std::vector<std::string> notes;
  for (const auto& figure : figures_) {
    // `group` starts empty, so the first figure gets a heading unless its own group is empty.
    if (figure->group != group) {
      group = figure->group;
      out << group << "\n";
    }
    out << Pad("  " + figure->name, kName, false) << Pad(std::to_string(figure->values.size()), kRuns, true);
    if (figure->values.empty()) {
      out << Pad("-", kValue, true) << Pad("-", kValue, true) << Pad("-", kValue, true);
    } else {
      out << Pad(Value(figure->Min(), figure->unit), kValue, true)
          << Pad(Value(figure->Median(), figure->unit), kValue, true)
          << Pad(Value(figure->Max(), figure->unit), kValue, true);
    }
    out << "   " << (figure->target.empty() ? "-" : figure->target);
    // The target is asked only when there are values; a figure without runs prints no verdict.
    if (figure->meetsTarget && !figure->values.empty()) out << (figure->meetsTarget(*figure) ? "  ok" : "  OVER");
    if (figure->failedRuns > 0) out << "  (" << figure->failedRuns << " failed)";
    out << "\n";
    for (const std::string& note : figure->notes) notes.push_back(figure->group + " / " + figure->name + ": " + note);
  }
  if (!notes.empty()) out << "\nnotes\n";
  for (const std::string& note : notes) out << "  " << note << "\n";
}

}  // namespace ProcessBench
