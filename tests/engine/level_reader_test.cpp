/*
 * Checks how the level reader turns a level file into the track grid, the flag list and the track
 * picture, and how it refuses bad files. Each test writes level bytes, points `game.LevelFilePath`
 * at them and calls `screen->DrawTrackBitmap()`, then reads back `game`, the picture and the
 * message boxes the fixture records in `boxes`. The fixture fills the tile set, the grey tile and
 * the track picture with distinct patterns first, so any drawn cell can be traced to its source.
 * Parameterised suites cover damaged files, tiles on the edge of the tile set and tracks the game
 * cannot play, and each expects one message naming the file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine_fixture.h"
#include "support/pipe_writer.h"

namespace vindrel::test {
namespace {

// All road, for tests that place every flag themselves.
std::vector<std::string> roadOnly() {
    // Rows are strings indexed as rows[row][column]: 24 rows of 20 cells, the same size the grid
    // and picture checks assume.
    return std::vector<std::string>(24, std::string(20, '.'));
}

class LevelReader : public EngineTest {
protected:
    // Each surface gets its own pattern number, so a cell copied from the wrong source, or left
    // from before, fails the comparison.
    void SetUp() override {
        EngineTest::SetUp();
        fillPattern(sprite_form().bckpic, 11);
        fillPattern(sprite_form().greytile, 12);
        fillPattern(Entire_Track().track_bitmap, 13);
    }
    void read(const std::vector<std::string>& rows) {
        // The read happens inside DrawTrackBitmap, so setting the path alone does nothing until
        // that call.
        game.LevelFilePath = writeLevel("level.dat", levelBytes(rows));
        screen->DrawTrackBitmap();
    }
    // True when the cell shows exactly the 50 x 50 area of `src` at (sx, sy).
    static bool cellShows(int c, int r, const platform::Surface& src, int sx, int sy) {
        // Cells are 50 x 50 pixels, so cell (c, r) starts at pixel (c * 50, r * 50); cell (19, 23)
        // starts at (950, 1150).
        const auto& t = Entire_Track().track_bitmap;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x)
                if (t.pixel(c * 50 + x, r * 50 + y) != src.pixel(sx + x, sy + y)) return false;
        return true;
    }
    static bool cellShowsTile(int c, int r) {
        // Tests expect `levelBytes` to give cell (c, r) the tile at column c % 7 and row r % 9 of
        // the tile set; cell (8, 6) then shows the tile at pixel (50, 300).
        return cellShows(c, r, sprite_form().bckpic, (c % 7) * 50, (r % 9) * 50);
    }
};

TEST_F(LevelReader, ReadsTheGridAndListsFlagsTopRowFirstLeftToRight) {
    auto rows = roadOnly();
    // Flags are placed out of order on purpose: the list must come out as (4,1), (9,1), (2,3),
    // sorted by row and then by column, whatever order they were written in.
    rows[3][2] = 'F';
    rows[1][9] = 'S';
    rows[1][4] = 'F';
    rows[5][0] = '#';
    read(rows);
    ASSERT_EQ(game.LastFlagIndex, 2);
    // FlagCount includes the special flag 'S', and every listed flag starts untaken.
    EXPECT_EQ(game.FlagCount, 3);
    const FlagEntry want[] = {{4, 1, kFlag, 0}, {9, 1, kSpecialFlag, 0}, {2, 3, kFlag, 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(game.FlagList[i].CellX, want[i].CellX) << i;
        EXPECT_EQ(game.FlagList[i].CellY, want[i].CellY) << i;
        EXPECT_EQ(game.FlagList[i].CellType, want[i].CellType) << i;
        EXPECT_EQ(game.FlagList[i].Taken, 0) << i;
    }
    // TrackGrid is indexed [column][row], the other way round from the strings, so rows[5][0]
    // lands at TrackGrid[0][5].
    EXPECT_EQ(game.TrackGrid[0][5].CellType, kWall);
    EXPECT_EQ(game.TrackGrid[19][23].TileColumn, 19 % 7);
    EXPECT_EQ(game.TrackGrid[19][23].TileRow, 23 % 9);
    // The grid has one spare column and row beyond the 20 x 24 track; index [20][24] is checked to
    // stay empty.
    EXPECT_EQ(game.TrackGrid[20][24].CellType, 0);  // the spare column and row stay empty
    // Samples every seventh row and third column, enough to catch cells drawn from the wrong tile
    // without comparing all 480.
    for (int r = 0; r < 24; r += 7)
        for (int c = 0; c < 20; c += 3) EXPECT_TRUE(cellShowsTile(c, r)) << c << "," << r;
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LevelReader, NotDrawnCellKeepsWhatThePictureHeld) {
    // The copy is taken before the read, which draws over every cell except those marked '~'.
    platform::Picture before = Entire_Track().track_bitmap;
    auto rows = openTrack();
    rows[6][8] = '~';
    read(rows);
    // Cell (8, 6) covers pixels 400..449 by 300..349 of the old picture, which it must still show.
    EXPECT_TRUE(cellShows(8, 6, before, 400, 300));
    EXPECT_TRUE(cellShowsTile(7, 6));
    EXPECT_EQ(game.TrackGrid[8][6].CellType, kNotDrawn);
}

TEST_F(LevelReader, RestartAfterCrashKeepsTheListAndGreysTakenFlags) {
    auto rows = roadOnly();
    rows[2][1] = 'F';
    rows[2][5] = 'F';
    rows[7][3] = 'S';
    rows[9][9] = 'F';
    read(rows);
    ASSERT_EQ(game.LastFlagIndex, 3);
    // Flags 0 and 2 are (1,2) and (3,7) in list order, so those two cells should turn grey.
    game.FlagList[0].Taken = kOn;
    game.FlagList[2].Taken = kOn;
    const auto listBefore = game.FlagList;
    fillPattern(Entire_Track().track_bitmap, 99);  // the crash leaves the picture stale

    // With CarCrashed on, the read redraws the picture but keeps the flag list and its taken
    // marks; FlagCount is expected to drop to 0.
    game.CarCrashed = kOn;
    read(rows);
    EXPECT_EQ(game.LastFlagIndex, 3);
    EXPECT_EQ(game.FlagCount, 0);
    for (int i = 0; i < kMaxFlags; ++i) EXPECT_EQ(game.FlagList[i].Taken, listBefore[i].Taken) << i;
    // Taken flags show the greytile's top-left 50 x 50 area, and untaken flags (5,2) and (9,9) get
    // their ordinary tiles back.
    EXPECT_TRUE(cellShows(1, 2, sprite_form().greytile, 0, 0));
    EXPECT_TRUE(cellShows(3, 7, sprite_form().greytile, 0, 0));
    EXPECT_TRUE(cellShowsTile(5, 2));
    EXPECT_TRUE(cellShowsTile(9, 9));
}

TEST_F(LevelReader, NewLevelAfterFinishedStageRebuildsTheListWithoutGrey) {
    auto first = roadOnly();
    // Six flags along row 4 at columns 0, 3, ..., 15, all marked taken before the second level is
    // read.
    for (int c = 0; c < 6; ++c) first[4][c * 3] = 'F';
    read(first);
    ASSERT_EQ(game.LastFlagIndex, 5);
    for (auto& f : game.FlagList) f.Taken = kOn;

    auto second = roadOnly();
    second[10][10] = 'F';
    second[11][0] = 'F';
    // CarCrashed is off here, so the list is rebuilt from the new file and no cell is drawn grey.
    read(second);
    EXPECT_EQ(game.LastFlagIndex, 1);
    EXPECT_EQ(game.FlagList[0].Taken, 0);
    EXPECT_EQ(game.FlagList[1].Taken, 0);
    EXPECT_TRUE(cellShowsTile(0, 4));  // an old flag's place shows its new tile, not grey
    EXPECT_TRUE(cellShowsTile(10, 10));
}

struct DamagedCase {
    const char* name;
    std::function<std::vector<uint8_t>()> bytes;
    bool exists;
    const char* says;
};

class DamagedLevel : public LevelReader, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedLevel, GivesAMessageNamingTheFileAndKeepsTheStateValid) {
    const DamagedCase& c = GetParam();
    // Starts from a nonzero LastFlagIndex so the bounds checks below catch a failed read that
    // leaves the index out of range.
    game.LastFlagIndex = 4;
    game.LevelFilePath =
        c.exists ? writeLevel("bad.dat", c.bytes()) : dir.filePath("gone.dat").toStdString();
    screen->DrawTrackBitmap();
    ASSERT_FALSE(boxes.empty());
    EXPECT_TRUE(boxes.back().prompt.contains(QString::fromStdString(game.LevelFilePath)));
    EXPECT_TRUE(boxes.back().prompt.contains(QLatin1String(c.says)))
        << boxes.back().prompt.toStdString();
    EXPECT_EQ(boxes.back().title, QStringLiteral("Vindrel"));
    // After any failure the flag list must still be indexable: LastFlagIndex between -1 and
    // kMaxFlags - 1, and each listed cell inside the track.
    EXPECT_GE(game.LastFlagIndex, -1);
    EXPECT_LE(game.LastFlagIndex, kMaxFlags - 1);
    EXPECT_LE(game.FlagCount, kMaxFlags);
    for (int i = 0; i <= game.LastFlagIndex; ++i) {
        EXPECT_LT(game.FlagList[i].CellX, kTrackColumns);
        EXPECT_LT(game.FlagList[i].CellY, kTrackRows);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedLevel,
                         ::testing::Values(DamagedCase{"missing",
                                                       [] { return std::vector<uint8_t>{}; }, false,
                                                       "cannot be read"},
                                           DamagedCase{"short",
                                                       [] {
                                                           auto b = levelBytes(openTrack());
                                                           // One byte short of the 2880 a full file holds: 20 x
                                                           // 24 cells of 6 bytes each.
                                                           b.resize(2879);
                                                           return b;
                                                       },
                                                       true, "too short"},
                                           DamagedCase{"tile_outside_set",
                                                       [] {
                                                           auto b = levelBytes(openTrack());
                                                           // Cell (column 4, row 3) starts at byte (3 * 20 + 4)
                                                           // * 6 = 384; its first byte holds the tile column.
                                                           b[(3 * 20 + 4) * 6] =
                                                               7;  // tile column 7
                                                           // Bytes +2 and +3 hold the tile row as a
                                                           // little-endian 16-bit value, so two 0xFF bytes read
                                                           // as -1.
                                                           b[(5 * 20 + 1) * 6 + 2] =
                                                               0xFF;  // tile row -1
                                                           b[(5 * 20 + 1) * 6 + 3] = 0xFF;
                                                           return b;
                                                       },
                                                       true, "outside the tile set"},
                                           DamagedCase{"tile_column_7_alone",
                                                       [] {
                                                           auto b = levelBytes(openTrack());
                                                           // The row is set to 8, still valid, so only the
                                                           // column is outside the tile set.
                                                           b[(3 * 20 + 4) * 6] = 7;
                                                           b[(3 * 20 + 4) * 6 + 2] = 8;
                                                           return b;
                                                       },
                                                       true, "outside the tile set"},
                                           DamagedCase{"tile_row_9_alone",
                                                       [] {
                                                           auto b = levelBytes(openTrack());
                                                           b[(3 * 20 + 4) * 6] = 6;
                                                           b[(3 * 20 + 4) * 6 + 2] = 9;
                                                           return b;
                                                       },
                                                       true, "outside the tile set"},
                                           DamagedCase{"twelve_flags",
                                                       [] {
                                                           auto rows = openTrack();
                                                           // Flag i goes at row i * 2 and column i + 1, so
                                                           // twelve flags fit on 24 rows with none sharing a
                                                           // row.
                                                           for (int i = 0; i < 12; ++i)
                                                               rows[i * 2][i + 1] = 'F';
                                                           return levelBytes(rows);
                                                       },
                                                       true, "more than eleven flags"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A pipe named like the level file is no level file: it is refused at once
// with the message of a missing one, and the next level that is a file reads.
TEST_F(LevelReader, APipeInPlaceOfTheLevelFileIsAnsweredAtOnceAsUnreadable) {
    // The path is made into a pipe below, not a file, and a write end holds the level bytes.
    game.LevelFilePath = dir.filePath("episode1.dat").toStdString();
    testsupport::PipeInPlaceOfFile pipe(game.LevelFilePath, levelBytes(openTrack()));
    ASSERT_TRUE(pipe.made());
    EXPECT_FALSE(screen->DrawTrackBitmap());
    // A reader that opened the pipe and blocked for a writer would have released one; zero means
    // the reader refused the path without opening it for reading.
    EXPECT_EQ(pipe.readersReleased(), 0) << "waited for a writer";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, QStringLiteral("The level file %1 cannot be read.\rThe game cannot "
                                              "go on.")
                                   .arg(QString::fromStdString(game.LevelFilePath)));
    boxes.clear();
    // The next read of a real file at a new path must succeed with no message, so the refusal left
    // nothing behind.
    read(openTrack());
    EXPECT_TRUE(boxes.empty());
    EXPECT_GE(game.LastFlagIndex, 0);
    // A device is no level file either, endless or not.
    game.LevelFilePath = "/dev/zero";
    EXPECT_FALSE(screen->DrawTrackBitmap());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].prompt.contains(QStringLiteral("/dev/zero cannot be read")));
}

// The last column and row of the tile set are tiles like any other.
struct EdgeTileCase {
    const char* name;
    uint8_t column, row;
};

class EdgeTile : public LevelReader, public ::testing::WithParamInterface<EdgeTileCase> {};

TEST_P(EdgeTile, IsDrawnWithoutAMessage) {
    const EdgeTileCase& c = GetParam();
    auto b = levelBytes(openTrack());
    // Same cell as the damaged cases: byte 384 is the tile column and byte 386 the tile row.
    b[(3 * 20 + 4) * 6] = c.column;
    b[(3 * 20 + 4) * 6 + 2] = c.row;
    game.LevelFilePath = writeLevel("edge.dat", b);
    screen->DrawTrackBitmap();
    EXPECT_TRUE(boxes.empty());
    // The tile at (column, row) starts at pixel (column * 50, row * 50) of the tile set, so column
    // 6, row 8 reads from (300, 400).
    EXPECT_TRUE(cellShows(4, 3, sprite_form().bckpic, c.column * 50, c.row * 50));
}

INSTANTIATE_TEST_SUITE_P(Tiles, EdgeTile,
                         ::testing::Values(EdgeTileCase{"column_6", 6, 0},
                                           EdgeTileCase{"row_8", 0, 8},
                                           EdgeTileCase{"column_6_row_8", 6, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

// A track the game cannot play is refused whole with one message naming the
// file, before anything of it is taken: the grid, the flag list and the
// picture stay as the previous read left them.
struct TrackCase {
    const char* name;
    std::function<std::vector<uint8_t>()> bytes;
    int16_t enemyCount;
    const char* says;  // nullptr: played without a message
};

// Walls but for the first cells of row 0.
std::vector<std::string> walledIn(const std::string& start) {
    std::vector<std::string> rows(24, std::string(20, '#'));
    // Only the start string's cells stay open: ".F" gives road at (0,0) and a flag at (1,0).
    rows[0].replace(0, start.size(), start);
    return rows;
}

bool sameGrid(const Grid<TileCell>& a, const Grid<TileCell>& b) {
    // Loops include index kTrackColumns and kTrackRows, so the spare column and row are compared
    // too.
    for (int c = 0; c <= kTrackColumns; ++c)
        for (int r = 0; r <= kTrackRows; ++r)
            if (a[c][r].TileColumn != b[c][r].TileColumn || a[c][r].TileRow != b[c][r].TileRow ||
                a[c][r].CellType != b[c][r].CellType)
                return false;
    return true;
}

class TrackContents : public LevelReader, public ::testing::WithParamInterface<TrackCase> {};

TEST_P(TrackContents, AnUnplayableTrackIsRefusedWithOneMessageAndChangesNothing) {
    const TrackCase& c = GetParam();
    auto before = roadOnly();
    // One flag at (5,5) gives a known earlier state: LastFlagIndex 0 and that flag as the list's
    // first entry.
    before[5][5] = 'F';
    read(before);
    ASSERT_TRUE(boxes.empty());
    const auto gridBefore = game.TrackGrid;
    const auto listBefore = game.FlagList;
    const platform::Picture pictureBefore = Entire_Track().track_bitmap;
    // EnemyCount 0 stands for a bonus level, where no enemy start is needed but a flag still is.
    game.EnemyCount = c.enemyCount;
    if (c.bytes) {
        game.LevelFilePath = writeLevel("track.dat", c.bytes());
    } else {
        // Costs nothing on the disk, and reads as zeros.
        game.LevelFilePath = writeLevel("track.dat", {});
        // A sparse 8 GiB file, 8 << 30 bytes: a reader that read past 2880 bytes would take far
        // too long.
        std::filesystem::resize_file(game.LevelFilePath, 8ull << 30);
    }

    const bool played = screen->DrawTrackBitmap();

    if (!c.says) {
        EXPECT_TRUE(played);
        EXPECT_TRUE(boxes.empty());
        return;
    }
    EXPECT_FALSE(played);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt,
              QStringLiteral("The level file %1 %2.\rThe game cannot go on.")
                  .arg(QString::fromStdString(game.LevelFilePath), QLatin1String(c.says)));
    EXPECT_EQ(boxes[0].style, platform::vbOKOnly | platform::vbExclamation);
    EXPECT_EQ(game.GameRunning, 0);
    EXPECT_TRUE(sameGrid(game.TrackGrid, gridBefore));
    // These checks show the refused file changed nothing: grid, list and picture all hold the
    // state from the read of `before`.
    EXPECT_EQ(game.LastFlagIndex, 0);
    EXPECT_EQ(game.FlagList[0].CellX, listBefore[0].CellX);
    EXPECT_EQ(game.FlagList[0].CellY, listBefore[0].CellY);
    // Cell (19, 23) sits at pixel (950, 1150), the last cell of the picture.
    EXPECT_TRUE(cellShows(19, 23, pictureBefore, 950, 1150));
}

std::vector<uint8_t> randomBytes() {
    // One full-length file of pseudo-random bytes, the same each run, expected to name a tile
    // outside the set somewhere.
    std::vector<uint8_t> b(2880);
    uint32_t x = 2463534242u;  // xorshift: the same bytes every run
    for (uint8_t& v : b) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        v = static_cast<uint8_t>(x);
    }
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Tracks, TrackContents,
    ::testing::Values(
        TrackCase{"random_bytes", randomBytes, 2, "names a tile outside the tile set"},
        TrackCase{"all_zero", [] { return std::vector<uint8_t>(2880, 0); }, 2,
                  "has no road where the car starts"},
        // Read only as far as the format goes: a huge file of zeros.
        TrackCase{"endless_zeros", nullptr, 2, "has no road where the car starts"},
        TrackCase{"all_zero_bonus_level", [] { return std::vector<uint8_t>(2880, 0); }, 0,
                  "has no road where the car starts"},
        TrackCase{"start_on_a_wall",
                  [] {
                      auto rows = roadOnly();
                      // The car starts at cell (0,0), so a wall there, or a flag as in the next
                      // case, leaves it no road.
                      rows[0][0] = '#';
                      rows[4][4] = 'F';
                      return levelBytes(rows);
                  },
                  2, "has no road where the car starts"},
        TrackCase{"start_on_a_flag",
                  [] {
                      auto rows = roadOnly();
                      rows[0][0] = 'F';
                      return levelBytes(rows);
                  },
                  2, "has no road where the car starts"},
        // The only road is the car's own start: the enemy cars would start on it.
        TrackCase{"no_road_for_the_enemy_cars", [] { return levelBytes(walledIn(".F")); }, 2,
                  "has no road for the enemy cars to start on"},
        TrackCase{"bonus_level_needs_no_enemy_start", [] { return levelBytes(walledIn(".F")); }, 0,
                  nullptr},
        TrackCase{"one_road_cell_besides_the_start", [] { return levelBytes(walledIn("..F")); }, 2,
                  nullptr},
        TrackCase{"no_flag", [] { return levelBytes(roadOnly()); }, 2, "holds no flag"},
        TrackCase{"no_flag_on_a_bonus_level", [] { return levelBytes(roadOnly()); }, 0,
                  "holds no flag"},
        TrackCase{"a_special_flag_alone",
                  [] {
                      auto rows = roadOnly();
                      rows[9][9] = 'S';
                      return levelBytes(rows);
                  },
                  2, nullptr},
        TrackCase{"tile_outside_the_set_on_a_cell_not_drawn",
                  [] {
                      auto rows = roadOnly();
                      rows[4][4] = 'F';
                      rows[3][3] = '~';
                      auto b = levelBytes(rows);
                      // Tile column 99 on the '~' cell at (3,3) is accepted, since a cell not
                      // drawn never uses its tile.
                      b[(3 * 20 + 3) * 6] = 99;
                      return b;
                  },
                  2, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Every level the game ships is played, as the level files in the game
// folder hold them.
TEST_F(LevelReader, EveryShippedLevelIsPlayed) {
    for (int level = 1; level <= kLastLevel; ++level) {
        // Each level is read with its own enemy count, since the enemy-start check depends on it.
        game.EnemyCount = LevelTable[level].EnemyCount;
        game.LevelFilePath = VD_GAME_DIR "/" + LevelTable[level].FileName;
        EXPECT_TRUE(screen->DrawTrackBitmap()) << game.LevelFilePath;
        EXPECT_GE(game.LastFlagIndex, 0) << game.LevelFilePath;
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LevelReader, TwelveFlagsListTheFirstEleven) {
    auto rows = roadOnly();
    for (int i = 0; i < 12; ++i) rows[i * 2][i + 1] = 'F';
    read(rows);
    // Twelve flags list eleven: index 10 holds the eleventh, from i = 10 at row 20.
    EXPECT_EQ(game.LastFlagIndex, 10);
    EXPECT_EQ(game.FlagList[10].CellY, 20);
}

}  // namespace
}  // namespace vindrel::test
