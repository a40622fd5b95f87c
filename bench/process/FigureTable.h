#pragma once

// The harness's results: one row per figure with the runs' minimum, median
// and maximum beside its target, grouped under headings, printed as a plain
// table. A figure over its target is marked, never treated as an error: the
// harness reports, it does not judge.

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace ProcessBench {

struct Figure {
  std::string group;  // the heading it is printed under
  std::string name;
  std::string unit;  // printed after each value
  std::vector<double> values;
  std::string target;  // as printed; empty for none
  // Whether the figure meets its target, asked once every run is in. Empty
  // for figures without one.
  std::function<bool(const Figure&)> meetsTarget;
  std::vector<std::string> notes;  // what went wrong in a run, printed below the table
  int failedRuns = 0;

  double Min() const;
  double Median() const;
  double Max() const;
};

class FigureTable {
 public:
  // The new figure; references stay valid while the table lives.
  Figure& Add(Figure figure);
  // The figure called `group` / `name`, or null.
  const Figure* Find(const std::string& group, const std::string& name) const;

  void Print(std::ostream& out) const;

 private:
  std::vector<std::unique_ptr<Figure>> figures_;
};

}  // namespace ProcessBench
