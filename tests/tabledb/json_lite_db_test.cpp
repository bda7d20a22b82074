/*
 * Exercises a table store that is filled from JSON text, from loading down to single cells. A load
 * replaces the whole set of tables, a lookup by name gives a shared table or null, and a reader
 * starts before the first row and moves on with each Read. Missing cells come back as None tokens
 * instead of null pointers, so callers can chain on them. A failed load has two outcomes: text
 * that breaks off inside the JSON leaves the old tables in place, while data of the wrong shape
 * leaves the store empty.
 */
#include "framework/tabledb/json_lite_db.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace xq {
namespace {

// The Item rows are uneven on purpose: against three columns, the first has one cell, the second
// four, and the third a null. The comment line inside the text must be accepted too.
constexpr const char* kData = R"({
  // tuning numbers
  "MiscConfig": {"Columns": ["Key", "Value"], "Values": [["MaxFriends", 200], ["Name", "象棋"]]},
  "Item": {"Columes": ["ID", "Type", "Name"], "Values": [[10], [11, 2, "coin", "extra"], [12, null, "x"]]},
  "Empty": {"Columns": [], "Values": []}
})";

TEST(JsonLiteDB, LoadsTablesAndReadsRowsByColumn) {
  JsonLiteDB db;
  // A lookup before any load gives null and does not throw.
  EXPECT_EQ(db["MiscConfig"], nullptr);
  db.Load(kData);
  ASSERT_TRUE(db.Inited());
  EXPECT_EQ(db.TableNames(), (std::vector<std::string>{"MiscConfig", "Item", "Empty"}));
  auto misc = db["MiscConfig"];
  ASSERT_NE(misc, nullptr);
  EXPECT_EQ(misc->RowsCount(), 2);
  EXPECT_EQ(misc->Columns(), (std::vector<std::string>{"Key", "Value"}));
  auto reader = misc->GetReader();
  ASSERT_TRUE(reader.Read());
  EXPECT_EQ(reader["Key"]->AsString(), "MaxFriends");
  EXPECT_EQ(reader["Value"]->AsInt(), 200);
  EXPECT_EQ(reader.ToString(), R"(["MaxFriends",200])");
  ASSERT_TRUE(reader.Read());
  EXPECT_EQ(reader[1]->AsString(), "象棋");
  EXPECT_FALSE(reader.Read());
  // Reading past the end stays false when repeated.
  EXPECT_FALSE(reader.Read());
  EXPECT_EQ(db["Nothing"], nullptr);
  EXPECT_FALSE(db["Empty"]->GetReader().Read());
}

TEST(JsonLiteDB, AbsentCellsReadAsNone) {
  JsonLiteDB db;
  db.Load(kData);
  auto items = db["Item"];  // written with "Columes"
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->ColumnsCount(), 3);
  EXPECT_EQ(items->GetColumeOrdinal("Type"), 1);
  EXPECT_EQ(items->GetColumeOrdinal("Price"), -1);
  auto reader = items->GetReader();
  EXPECT_TRUE(reader["ID"]->IsNone());  // before the first row
  EXPECT_EQ(reader.ToString(), "null");
  ASSERT_TRUE(reader.Read());
  EXPECT_EQ(reader["ID"]->AsInt(), 10);
  struct Case {
    JTokenPtr cell;
    const char* name;
  };
  // The reader stands on row 0, which is [10]. An absent cell still carries a name for messages:
  // the name asked for, even if no such column exists, or the column's own name when asked by
  // position. Position 2 therefore gives "Name", row 9 gives "ID", and column -1 has no name to
  // give.
  std::vector<Case> absent = {{reader["Type"], "Type"},        {reader["Name"], "Name"},
                              {reader["Price"], "Price"},      {reader[2], "Name"},
                              {items->GetValue(0, 2), "Name"}, {items->GetValue(9, 0), "ID"},
                              {items->GetValue(0, -1), ""}};
  for (const auto& c : absent) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.cell, nullptr);
    EXPECT_TRUE(c.cell->IsNone());
    EXPECT_EQ(c.cell->Name(), c.name);
  }
  // The optional getters fall back to their default on an absent cell.
  EXPECT_EQ(reader["Type"]->OptInt(1), 1);
  ASSERT_TRUE(reader.Read());
  // A cell beyond the columns is absent by position as by name; only the row holds it.
  EXPECT_TRUE(reader[3]->IsNone());
  EXPECT_TRUE(items->GetValue(1, 3)->IsNone());
  EXPECT_EQ(items->GetRow(1)[3]->AsString(), "extra");
  ASSERT_TRUE(reader.Read());
  EXPECT_TRUE(reader["Type"]->IsNull());  // a present null stays null
  EXPECT_EQ(items->GetRow(3), nullptr);
  EXPECT_EQ(items->GetRow(1)->Count(), 4);
}

TEST(JsonLiteDB, SecondLoadReplacesEveryTable) {
  JsonLiteDB db;
  db.Load(kData);
  auto kept = db["Item"];
  db.Load(R"({"Other": {"Columns": ["A"], "Values": [[1]]}})");
  EXPECT_EQ(db["Item"], nullptr);
  EXPECT_EQ(db["Other"]->RowsCount(), 1);
  EXPECT_EQ(kept->RowsCount(), 3);  // a table taken earlier stays usable
}

TEST(JsonLiteDB, MalformedTablesFailTheLoad) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Positions in the messages count from 0, so in ["A", 2] the faulty entry is column 1. Where
  // both spellings of the column list are present but neither is an array, the list counts as
  // missing.
  std::vector<Case> cases = {
      {R"({"T": {"Values": []}})", "Column not exists (table \"T\")"},
      {R"({"T": {"Columns": 1, "Columes": {}, "Values": []}})", "Column not exists (table \"T\")"},
      {R"({"T": {"Columns": ["A", "A"], "Values": []}})", "Column \"A\" repeats (table \"T\")"},
      {R"({"T": {"Columns": ["A", 2], "Values": []}})", "Column 1 is not a string (table \"T\")"},
      {R"({"T": {"Columns": ["A"]}})", "Values not exists (table \"T\")"},
      {R"({"T": {"Columns": ["A"], "Values": {}}})", "Values not exists (table \"T\")"},
      {R"({"T": {"Columns": ["A"], "Values": [[1], 2]}})", "Row 1 is not an array (table \"T\")"},
      {R"({"T": []})", "Table is not an object (table \"T\")"},
      {"[1]", "Data is not a JSON object"},
      {"", "Data is not a JSON object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    JsonLiteDB db;
    // Good data goes in first, so the checks after the catch show that the failed load dropped it.
    db.Load(kData);
    try {
      db.Load(c.text);
      ADD_FAILURE() << "loaded";
    } catch (const JsonException& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_FALSE(db.Inited());
    EXPECT_EQ(db["Item"], nullptr);
  }
}

TEST(JsonLiteDB, MalformedJsonKeepsTheTablesLoaded) {
  JsonLiteDB db;
  db.Load(kData);
  // The text ends where a value is due, so parsing fails before the loaded tables are touched.
  EXPECT_THROW(db.Load("{\"T\": "), JsonException);
  EXPECT_TRUE(db.Inited());
  EXPECT_NE(db["Item"], nullptr);
}

}  // namespace
}  // namespace xq
