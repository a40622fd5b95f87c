// The store's button assignments, their run-program and open-address
// parameters, and the text snippets.

#include "app/config/ConfigStore.h"
#include "app/config/SQLiteAutoTransaction.h"
#include "app/config/StoreQuery.h"
#include "app/config/StoreStatements.h"

namespace Zorvane {

using Nuvex::CString;
using Lock = std::lock_guard<std::recursive_mutex>;

namespace {

// Copies one t_key_macro_data row into `record` by column position, so it relies on the SELECT *
// column order: key_id, profile, fn_layer, key_code, layout value and text, macro type, three
// macro values, then macro text. Both the single-row and the list reads use it.
void ReadKeyAssignment(StoreQuery& query, KeyAssignment& record) {
  record.key_id = query.ColumnInt(0);
  record.profile = query.ColumnInt(1);
  record.fn_layer = query.ColumnInt(2);
  record.key_code = query.ColumnInt(3);
  record.layout_value = query.ColumnInt(4);
  record.layout_desc = query.ColumnText(5);
  record.macro_type = query.ColumnInt(6);
  record.macro_value = query.ColumnInt(7);
  record.macro_value2 = query.ColumnInt(8);
  record.macro_value3 = query.ColumnInt(9);
  record.macro_desc = query.ColumnText(10);
}

}  // namespace

// --- text snippets ------------------------------------------------------------------

int ConfigStore::AddText(const TextRecord& record) {
  Lock lock(lock_);
  StoreQuery query(db_, "INSERT INTO t_text_data(name, status, content, type) VALUES (?, ?, ?, ?);");
  // The status and type columns are written as 0 whatever the record holds. The row id that Insert
  // gives back is the result.
  return query.Text(record.name).Int(0).Text(record.content).Int(0).Insert();
}

bool ConfigStore::DeleteText(int textId) {
  Lock lock(lock_);
  StoreQuery query(db_, "DELETE FROM t_text_data WHERE text_id = ?");
  return query.Int(textId).Write();
}

bool ConfigStore::RenameText(int textId, const CString& name) {
  Lock lock(lock_);
  StoreQuery query(db_, "UPDATE t_text_data SET name = ? WHERE text_id = ?");
  return query.Text(name).Int(textId).Write();
}

bool ConfigStore::GetTextName(int textId, CString& name) {
  Lock lock(lock_);
  StoreQuery query(db_, "SELECT name FROM t_text_data WHERE text_id = ?");
  // When there is no row, the output is set to an empty string rather than left as it was, and
  // false is returned.
  bool found = query.Int(textId).Row();
  name = found ? query.ColumnText(0) : CString();
  return found;
}

bool ConfigStore::SetTextContent(int textId, const CString& content) {
  Lock lock(lock_);
  StoreQuery query(db_, "UPDATE t_text_data SET content = ? WHERE text_id = ?");
  return query.Text(content).Int(textId).Write();
}

bool ConfigStore::GetTextContent(int textId, CString& content) {
  Lock lock(lock_);
  StoreQuery query(db_, "SELECT content FROM t_text_data WHERE text_id = ?");
  bool found = query.Int(textId).Row();
  content = found ? query.ColumnText(0) : CString();
  return found;
}

// Clears `records` first, then appends one entry per row. It reads SELECT * by position (text_id,
// name, status, content, type) and returns how many rows were read.
int ConfigStore::ListTexts(std::vector<TextRecord>& records) {
  Lock lock(lock_);
  records.clear();
  StoreQuery query(db_, "SELECT * FROM t_text_data");
  while (query.Row()) {
    TextRecord& record = records.emplace_back();
    record.text_id = query.ColumnInt(0);
    record.name = query.ColumnText(1);
    record.status = query.ColumnInt(2);
    record.content = query.ColumnText(3);
    record.type = query.ColumnInt(4);
  }
  return static_cast<int>(records.size());
}

// --- button assignments -------------------------------------------------------------

int ConfigStore::SaveKeyAssignment(const KeyAssignment& record) {
  Lock lock(lock_);
  // -1 marks every failure. 0 means the button's row was removed and none added. A positive value
  // is the new row's id.
  constexpr int kFailed = -1;
  // Removal and new row together: a failed removal or insert keeps the old
  // assignment.
  SQLiteAutoTransaction transaction(db_);
  // If no transaction could be started, nothing has been touched yet.
  if (!transaction.IsActive()) return kFailed;
  // Deleting by profile, fn_layer and key_code before inserting keeps at most one row per button
  // per layer.
  StoreQuery remove(db_, "DELETE FROM t_key_macro_data WHERE profile = ? and fn_layer = ? and key_code = ?");
  if (!remove.Int(record.profile).Int(record.fn_layer).Int(record.key_code).Write()) {
    transaction.Rollback();
    return kFailed;
  }
  // Only the first two macro values decide whether a row is kept. For example, macro_value 0,
  // macro_value2 0 and macro_value3 5 still only deletes.
  if (record.macro_value == 0 && record.macro_value2 == 0) {
    return transaction.Commit() ? 0 : kFailed;  // no row: the button does its default
  }
  StoreQuery insert(db_, StoreStatements::kKeyInsert);
  int id = insert.Int(record.profile)
               .Int(record.fn_layer)
               .Int(record.key_code)
               .Int(record.layout_value)
               .Text(record.layout_desc)
               .Int(record.macro_type)
               .Int(record.macro_value)
               .Int(record.macro_value2)
               .Int(record.macro_value3)
               .Text(record.macro_desc)
               .Insert();
  // An id of 0 or below counts as a failed insert, and the rollback restores the removed row with
  // it.
  if (id <= 0) {
    transaction.Rollback();
    return kFailed;
  }
  return transaction.Commit() ? id : kFailed;
}

bool ConfigStore::GetKeyAssignment(int profile, int keyCode, KeyAssignment& record) {
  Lock lock(lock_);
  StoreQuery query(db_, "SELECT * FROM t_key_macro_data WHERE profile = ? and fn_layer = ? and key_code = ?");
  // Looks up layer 0 only, since fn_layer is bound to 0. On a miss, `record` is reset to a default
  // KeyAssignment so no earlier contents remain.
  if (!query.Int(profile).Int(0).Int(keyCode).Row()) {
    record = KeyAssignment{};
    return false;
  }
  ReadKeyAssignment(query, record);
  return true;
}

bool ConfigStore::SetKeyLabel(int profile, int keyCode, const CString& label) {
  Lock lock(lock_);
  StoreQuery query(db_,
                   "UPDATE t_key_macro_data SET macro_desc = ? WHERE profile = ? and fn_layer = ? and key_code = ?");
  // Layer 0 only. An UPDATE adds no row, so a button without an assignment gets no label.
  return query.Text(label).Int(profile).Int(0).Int(keyCode).Write();
}

int ConfigStore::ListKeyAssignments(int profile, std::vector<KeyAssignment>& records) {
  Lock lock(lock_);
  records.clear();
  // Lists only the profile's layer-0 rows, into a cleared `records`. It returns how many were
  // read.
  StoreQuery query(db_, "SELECT * FROM t_key_macro_data WHERE profile = ? and fn_layer = ?");
  query.Int(profile).Int(0);
  while (query.Row()) ReadKeyAssignment(query, records.emplace_back());
  return static_cast<int>(records.size());
}

bool ConfigStore::DeleteProfileKeys(int profile) {
  Lock lock(lock_);
  // Unlike the reads, this removes the profile's rows on every fn_layer. The profile import calls
  // it before it writes the file's buttons.
  StoreQuery query(db_, "DELETE FROM t_key_macro_data WHERE profile = ?");
  return query.Int(profile).Write();
}

int ConfigStore::AddKeyOther(const CString& macroDesc, const CString& param, int type) {
  Lock lock(lock_);
  StoreQuery query(db_, "INSERT INTO t_key_otherdata(macro_desc, param, type) VALUES (?, ?, ?);");
  // Adds a row without looking for an equal one; FindKeyOther is the lookup. The result is the new
  // row's macro_value id from Insert.
  return query.Text(macroDesc).Text(param).Int(type).Insert();
}

int ConfigStore::FindKeyOther(const CString& macroDesc, const CString& param, int type) {
  Lock lock(lock_);
  StoreQuery query(db_,
                   "SELECT macro_value FROM t_key_otherdata WHERE macro_desc = ? AND param = ? AND type = ? "
                   "ORDER BY macro_value LIMIT 1");
  // When several rows match, the lowest macro_value wins. 0 is also the answer for no match.
  return query.Text(macroDesc).Text(param).Int(type).Row() ? query.ColumnInt(0) : 0;
}

bool ConfigStore::GetKeyOther(int macroValue, CString& macroDesc, CString& param, int& type) {
  Lock lock(lock_);
  StoreQuery query(db_, "SELECT macro_desc, param, type FROM t_key_otherdata WHERE macro_value = ?");
  if (query.Int(macroValue).Row()) {
    macroDesc = query.ColumnText(0);
    param = query.ColumnText(1);
    type = query.ColumnInt(2);
  }
  return true;  // callers keep their own values when there is no row
}

}  // namespace Zorvane
