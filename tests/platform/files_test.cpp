#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/files.h"

using namespace platform;

TEST(Files, JoinsOldStyleNames) {
    EXPECT_EQ(joinPath("/a/b", "\\savegame.vd"), "/a/b/savegame.vd");
    EXPECT_EQ(joinPath("/a/b/", "VINDO\\VINDREL.EXE"), "/a/b/VINDO/VINDREL.EXE");
    EXPECT_EQ(joinPath("/", "\\x"), "/x");
}

TEST(Files, RecordsAreWrittenInPlaceAndReadBack) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("r.dat").toStdString();
    RecordWriter w;
    w.i16(-2);
    w.i32(0x01020304);
    w.text("Ab", 4);
    ASSERT_EQ(w.bytes(), (std::vector<uint8_t>{0xFE, 0xFF, 4, 3, 2, 1, 'A', 'b', ' ', ' '}));
    ASSERT_TRUE(writeRecord(path, 2, w.bytes()));
    auto first = readRecord(path, 10, 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, std::vector<uint8_t>(10, 0));
    auto second = readRecord(path, 10, 2);
    ASSERT_TRUE(second);
    RecordReader r(*second);
    EXPECT_EQ(r.i16(), -2);
    EXPECT_EQ(r.i32(), 0x01020304);
    EXPECT_EQ(r.text(4), "Ab  ");
    EXPECT_FALSE(r.shortRead());
    r.i16();
    EXPECT_TRUE(r.shortRead());
    EXPECT_FALSE(readRecord(path, 10, 3));
    EXPECT_FALSE(readRecord(dir.filePath("missing").toStdString(), 10, 1));
}
