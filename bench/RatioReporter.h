#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Keeps each benchmark's median time per iteration so that the ratio can be printed at the end;
// the median of several runs shrugs off a run slowed by other work on the machine.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        microseconds_[run.run_name.function_name +
                      (run.run_name.args.empty() ? "" : "/" + run.run_name.args)] =
            run.GetAdjustedRealTime();
        cpuTimes_[run.run_name.function_name +
                  (run.run_name.args.empty() ? "" : "/" + run.run_name.args)] =
            run.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  const std::map<std::string, double>& microseconds() const { return microseconds_; }
  // The medians of the running thread's CPU time, in the same unit.
  const std::map<std::string, double>& cpuTimes() const { return cpuTimes_; }

 private:
  std::map<std::string, double> microseconds_;
  std::map<std::string, double> cpuTimes_;
};
