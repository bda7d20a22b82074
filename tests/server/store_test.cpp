// The store: migrations at open, and the player tables.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>

#include "server/store/database.h"
#include "server/store/player_store.h"
#include "server/store/schema.h"
#include "tests/support/files/temp_folder.h"

namespace xq::server {
namespace {

constexpr Migration kNotes1{1, "CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT NOT NULL)"};
// The default is needed for rows that already exist: SQLite does not add a NOT NULL column without
// one.
constexpr Migration kNotes2{2, "ALTER TABLE notes ADD COLUMN stars INTEGER NOT NULL DEFAULT 0"};
// Its first statement succeeds, its second fails: nothing of it may stay.
constexpr Migration kBroken2{2,
                             "ALTER TABLE notes ADD COLUMN stars INTEGER;"
                             "INSERT INTO no_such_table VALUES (1)"};

// The whole file is read as raw bytes, so two calls show whether a refused open changed anything
// in it.
std::string FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class StoreTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return folder_.path() / "store.db"; }

  // A file at version 1 holding one note, closed again (its WAL folded back in).
  void MakeVersion1File() {
    // The list is declared before the database and so outlives it.
    const std::array list = {kNotes1};
    Database db(File(), list);
    db.Prepare("INSERT INTO notes (text) VALUES (?1)").Bind(1, "kept").Run();
  }

  test::TempFolder folder_;
};

TEST_F(StoreTest, ANewFileGetsTheServerSchemaOnceAndInWalMode) {
  {
    Database db(File(), ServerMigrations());
    EXPECT_EQ(db.SchemaVersion(), ServerMigrations().back().version);
    Statement mode = db.Prepare("PRAGMA journal_mode");
    ASSERT_TRUE(mode.Step());
    EXPECT_EQ(mode.Text(0), "wal");
  }
  Database again(File(), ServerMigrations());
  Statement rows = again.Prepare("SELECT COUNT(*) FROM schema_version");
  ASSERT_TRUE(rows.Step());
  // One row for each migration: opening the file again ran none of them a second time.
  EXPECT_EQ(rows.Int(0), static_cast<int64_t>(ServerMigrations().size()));
}

TEST_F(StoreTest, AnOlderFileIsMigratedAndKeepsItsRows) {
  MakeVersion1File();
  // The full list is given, yet only step 2 may run; creating the notes table again would fail.
  const std::array list = {kNotes1, kNotes2};
  Database db(File(), list);
  EXPECT_EQ(db.SchemaVersion(), 2);
  Statement note = db.Prepare("SELECT text, stars FROM notes");
  ASSERT_TRUE(note.Step());
  EXPECT_EQ(note.Text(0), "kept");
  // The old note has no stars of its own and gets the column's default.
  EXPECT_EQ(note.Int(1), 0);
}

TEST_F(StoreTest, AFailingMigrationLeavesTheFileAsItWas) {
  MakeVersion1File();
  const std::string before = FileBytes(File());
  const std::array broken = {kNotes1, kBroken2};
  try {
    Database db(File(), broken);
    ADD_FAILURE() << "the broken migration was accepted";
  } catch (const StoreError& e) {
    // The error must name the version that could not be reached.
    EXPECT_NE(std::string(e.what()).find("schema version 2"), std::string::npos) << e.what();
  }
  // The first statement of the broken step had succeeded, so equal bytes show that it was undone.
  EXPECT_EQ(FileBytes(File()), before);
  // This step adds the same stars column under the same number, so it would fail if the column or
  // version 2 had stayed behind.
  const std::array list = {kNotes1, kNotes2};  // the mended step still applies
  EXPECT_EQ(Database(File(), list).SchemaVersion(), 2);
}

TEST_F(StoreTest, AFileFromANewerVersionIsRefusedUnchanged) {
  {
    const std::array list = {kNotes1, kNotes2};
    Database db(File(), list);
  }
  const std::string before = FileBytes(File());
  // The file is at version 2, while this list ends at 1.
  const std::array older = {kNotes1};
  try {
    Database db(File(), older);
    ADD_FAILURE() << "the newer file was opened";
  } catch (const StoreError& e) {
    EXPECT_NE(std::string(e.what()).find("newer"), std::string::npos) << e.what();
  }
  EXPECT_EQ(FileBytes(File()), before);
}

TEST_F(StoreTest, PlayersAreFoundByDeviceAndKeepOnlyTheNewestTokenDigest) {
  Database db(File(), ServerMigrations());
  PlayerStore players(db);
  EXPECT_EQ(players.PlayerOfDevice("d1"), std::nullopt);
  const PlayerRow first = players.CreateForDevice("d1", 3);
  const PlayerRow second = players.CreateForDevice("d2", 15);
  // Two devices get two players, and the lookup gives back the right one.
  EXPECT_NE(first.id, second.id);
  EXPECT_EQ(players.PlayerOfDevice("d1"), first.id);
  const std::optional<PlayerRow> loaded = players.Load(first.id);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->name, first.name);
  EXPECT_EQ(loaded->avatar, 3);
  EXPECT_EQ(loaded->nScore, 0);
  EXPECT_EQ(loaded->location, std::nullopt);
  EXPECT_THROW(players.CreateForDevice("d1", 1), StoreError);  // one player per device

  players.SetToken(first.id, "digest-a");
  // The second digest replaces the first, and the other player's stays unset.
  players.SetToken(first.id, "digest-b");
  EXPECT_EQ(players.TokenDigest(first.id), "digest-b");
  EXPECT_EQ(players.TokenDigest(second.id), std::nullopt);
}

TEST_F(StoreTest, AnUncommittedTransactionLeavesNothing) {
  Database db(File(), ServerMigrations());
  {
    Transaction transaction(db);
    PlayerStore(db).CreateForDevice("d1", 1);
  }
  EXPECT_EQ(PlayerStore(db).PlayerOfDevice("d1"), std::nullopt);
}

}  // namespace
}  // namespace xq::server
