// stonemere-benchreport GOALS.json BENCH.json
// Prints one table of every speed figure the project has a goal for, read from the JSON that
// stonemere-bench writes (--benchmark_out). A figure whose benchmark is missing is listed as not
// measured rather than left out, so the table always shows what is still owed.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

std::optional<json> ReadJson(const char* path) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "benchreport: cannot read %s\n", path);
    return std::nullopt;
  }
  json parsed = json::parse(in, nullptr, false);
  if (parsed.is_discarded()) {
    std::fprintf(stderr, "benchreport: %s is not valid JSON\n", path);
    return std::nullopt;
  }
  return parsed;
}

// One run per benchmark name: the median when the run was repeated, else the single run.
std::map<std::string, json> RunsByName(const json& results) {
  std::map<std::string, json> runs;
  for (const json& run : results.value("benchmarks", json::array())) {
    const std::string name = run.value("run_name", run.value("name", ""));
    const std::string aggregate = run.value("aggregate_name", "");
    if (aggregate.empty() ? !runs.contains(name) : aggregate == "median") runs[name] = run;
  }
  return runs;
}

double SecondsPerUnit(const std::string& unit) {
  if (unit == "ns") return 1e-9;
  if (unit == "us") return 1e-6;
  if (unit == "ms") return 1e-3;
  return 1.0;
}

// The figure's value in the figure's unit, or nothing when the benchmark did not run.
std::optional<double> ValueOf(const json& figure, const std::map<std::string, json>& runs, const std::string& name) {
  auto run = runs.find(name);
  // A benchmark with fixed arguments or iterations reports as "name/...".
  if (run == runs.end()) run = runs.lower_bound(name + "/");
  const bool found = run != runs.end() && (run->first == name || run->first.rfind(name + "/", 0) == 0);
  if (!found) return std::nullopt;
  const std::string field = figure.value("value", "real_time");
  if (!run->second.contains(field)) return std::nullopt;
  double value = run->second[field].get<double>();
  if (field == "real_time" || field == "cpu_time") {
    value *= SecondsPerUnit(run->second.value("time_unit", "ns")) / SecondsPerUnit(figure.value("unit", "s"));
  } else {
    value *= figure.value("scale", 1.0);
  }
  return value;
}

bool Meets(double value, const std::string& goal, double target) {
  if (goal == "<") return value < target;
  if (goal == "<=") return value <= target;
  if (goal == ">") return value > target;
  return value >= target;
}

std::string Number(double value) {
  char text[32];
  if (std::fabs(value) >= 100) {
    std::snprintf(text, sizeof text, "%.0f", value);
  } else {
    std::snprintf(text, sizeof text, "%.3g", value);
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  constexpr const char* usage = "usage: stonemere-benchreport GOALS.json BENCH.json\n";
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::fputs(usage, stdout);
    return 0;
  }
  if (argc != 3) {
    std::fputs(usage, stderr);
    return 2;
  }
  const auto goals = ReadJson(argv[1]);
  const auto results = ReadJson(argv[2]);
  if (!goals || !results) return 1;
  const auto runs = RunsByName(*results);

  int met = 0, missed = 0, open = 0;
  std::printf("%-5s  %-42s  %-18s  %-18s  %s\n", "issue", "figure", "measured", "goal", "");
  for (const json& figure : goals->value("figures", json::array())) {
    const std::string unit = figure.value("unit", "");
    const std::string goal = figure.value("goal", ">=");
    const double target = figure.value("target", 0.0);
    const std::string goalText = goal + " " + Number(target) + " " + unit;
    std::string measured, verdict;
    std::optional<double> value;
    if (figure.contains("benchmark")) {
      value = ValueOf(figure, runs, figure["benchmark"].get<std::string>());
      if (value && figure.contains("divide_by")) {
        const auto divisor = ValueOf(figure, runs, figure["divide_by"].get<std::string>());
        value = divisor && *divisor != 0 ? std::optional<double>(*value / *divisor) : std::nullopt;
      }
    }
    if (value) {
      measured = Number(*value) + " " + unit;
      const bool ok = Meets(*value, goal, target);
      verdict = ok ? "met" : "MISSED";
      (ok ? met : missed)++;
    } else {
      measured = "-";
      verdict = figure.contains("benchmark") ? "not measured (no " + figure["benchmark"].get<std::string>() + ")"
                                             : "from " + figure.value("source", "elsewhere");
      open++;
    }
    std::printf("%-5d  %-42s  %-18s  %-18s  %s\n", figure.value("issue", 0), figure.value("figure", "").c_str(),
                measured.c_str(), goalText.c_str(), verdict.c_str());
  }
  std::printf("%d met, %d missed, %d not measured here\n", met, missed, open);
  return 0;
}
