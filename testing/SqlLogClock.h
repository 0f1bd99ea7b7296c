#pragma once
// The SQL log's clock in a test. A lookup of the switch file holds for a second, so a test
// that makes the switch file moves this clock on instead of waiting.
#include "dklib/core/data/DkSQLLogU.h"

#include <atomic>

namespace Testing {

class TSqlLogTestClock {
public:
  TSqlLogTestClock() {
    DkSQLLog::SetSqlLogClock([this] { return FNow.load(); });
  }
  ~TSqlLogTestClock() { DkSQLLog::SetSqlLogClock({}); }
  TSqlLogTestClock(const TSqlLogTestClock &) = delete;
  TSqlLogTestClock &operator=(const TSqlLogTestClock &) = delete;

  // Moves the clock on; by default just past the time a lookup holds.
  void Pass(qint64 AMs = DkSQLLog::CSqlSwitchLookupMs) { FNow += AMs; }

private:
  std::atomic<qint64> FNow{0};
};

} // namespace Testing
