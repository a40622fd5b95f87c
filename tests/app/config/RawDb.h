/*
 * Gives tests a second SQLite connection to a store's file. It opens read-write without create, so
 * a missing file is reported as a test failure instead of being made empty. Exec runs statements
 * and returns the engine's result code, dropping the error text. Query prepares one statement,
 * binds text parameters in order and gathers every row as strings. Scalar narrows Query down to
 * one cell. Failures to open, prepare or step go to gtest through ADD_FAILURE and let the test go
 * on.
 */
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace TestSupport {

using Rows = std::vector<std::vector<std::string>>;

// A second connection to the store's file, for looking at the rows as stored
// and for planting what the store itself never writes (bad UTF-8, NULLs,
// failing triggers).
class RawDb {
 public:
  explicit RawDb(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
      ADD_FAILURE() << "cannot open " << path;
    // For up to 200 ms a statement that meets a lock held by the store's own connection waits and
    // retries, instead of failing at once with SQLITE_BUSY.
    sqlite3_busy_timeout(db_, 200);
  }
  ~RawDb() { sqlite3_close(db_); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  int Exec(const std::string& sql) {
    char* error = nullptr;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
    sqlite3_free(error);
    return rc;
  }

  // NULL columns read as "<null>".
  Rows Query(const std::string& sql, const std::vector<std::string>& textBinds = {}) {
    Rows rows;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
      return rows;
    }
    // Parameters count from 1, so textBinds[0] fills ?1. SQLITE_TRANSIENT makes the engine copy
    // the bytes, so the strings need not outlive the bind.
    for (std::size_t i = 0; i < textBinds.size(); ++i)
      sqlite3_bind_text(statement, static_cast<int>(i) + 1, textBinds[i].data(), static_cast<int>(textBinds[i].size()),
                        SQLITE_TRANSIENT);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int c = 0; c < sqlite3_column_count(statement); ++c) {
        const unsigned char* text = sqlite3_column_text(statement, c);
        // The length comes from sqlite3_column_bytes, called after sqlite3_column_text so it
        // measures the returned text. Values holding zero bytes or bad UTF-8 therefore come back
        // whole rather than cut short.
        row.push_back(text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(statement, c))
                           : "<null>");
      }
      rows.push_back(row);
    }
    if (rc != SQLITE_DONE) ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
    sqlite3_finalize(statement);
    return rows;
  }

  std::string Scalar(const std::string& sql) {
    Rows rows = Query(sql);
    // Zero rows, several rows or several columns all give the marker string, so a comparison
    // against a real value fails visibly.
    return rows.size() == 1 && rows[0].size() == 1 ? rows[0][0] : "<no single value>";
  }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace TestSupport
