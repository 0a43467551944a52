/*
 * Tests WriteZip and WriteZipFile by reading the archives back with the ZIP reader and the shared
 * password. Names, sizes, method, flags, times and contents must survive, and the bytes must not
 * depend on the thread count. Equal contents under other names must get other cipher headers.
 * Large and on-disk entries must round-trip through memory and files alike, failures must name
 * their cause and leave no archive, and DosDateTime must map and clamp the listed times.
 */
#include "tools/zip_writer.h"

#include <gtest/gtest.h>

#include "tools/test_support.h"
#include "tools/zip_reader.h"

namespace pack {
namespace {

const char kPassword[] = "c0rrect-h0rse";

// In-memory source with a fixed default time, so every entry's DOS time is known in advance, as
// the first test checks.
ZipSource Memory(const std::string& name, const std::string& bytes, int64_t time = 1717245296) {
  ZipSource s;
  s.name = name;
  s.bytes = ToBytes(bytes);
  s.unix_time = time;
  return s;
}

// EXPECT rather than ASSERT, so a failed write is reported and the caller carries on with an empty
// archive.
std::vector<uint8_t> Write(const std::vector<ZipSource>& entries, int threads = 2, int level = 9) {
  ZipOptions options;
  options.password = kPassword;
  options.threads = threads;
  options.level = level;
  std::vector<uint8_t> archive;
  std::string error;
  EXPECT_TRUE(WriteZip(entries, options, &archive, &error)) << error;
  return archive;
}

TEST(ZipWriterTest, EntriesReadBackThroughMinizip) {
  std::string repeated;
  // Only 97 distinct lines repeat here, so deflate must bring this text well below a tenth of its
  // size.
  for (int i = 0; i < 200000; ++i) repeated += "line " + std::to_string(i % 97) + "\n";
  struct Case {
    std::string name;
    std::string bytes;
  } cases[] = {
      {"pjcfg.ini", "[s.c]\r\nWidth=500\r\n"},
      {"3*Gr\xC3\xBC\xC3\x9F" "e \xE2\x80\x93 \xE6\x97\xA5\xE6\x9C\xAC.txt", "umlauts and CJK in the name"},
      {"4*empty.txt", ""},
      {"5*noise.bin", NoiseBytes(300000, 7)},
      {"6*repeated.log", repeated},
      {"images/top.bmp", std::string(1, '\0')},
      // Incompressible blocks are stored, later text blocks deflated again.
      {"7*mixed.bin", NoiseBytes(1500000, 9) + repeated + NoiseBytes(5000, 10)},
  };
  // The cases include an empty entry, a single zero byte, a name in multibyte UTF-8 and a name
  // with a slash.
  std::vector<ZipSource> entries;
  for (const Case& c : cases) entries.push_back(Memory(c.name, c.bytes));
  std::vector<uint8_t> archive = Write(entries);

  std::vector<ZipEntryInfo> listed;
  std::string error;
  ASSERT_TRUE(ListZip(archive, &listed, &error)) << error;
  ASSERT_EQ(listed.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    EXPECT_EQ(listed[i].name, cases[i].name);
    EXPECT_EQ(listed[i].size, cases[i].bytes.size());
    EXPECT_EQ(listed[i].method, 8);
    EXPECT_TRUE(listed[i].enciphered);
    EXPECT_TRUE(listed[i].utf8_name);
    EXPECT_EQ(listed[i].dos_time, DosDateTime(1717245296));
    std::vector<uint8_t> data;
    ASSERT_TRUE(ReadZipEntry(archive, cases[i].name, kPassword, &data, &error)) << error;
    EXPECT_TRUE(data == ToBytes(cases[i].bytes));
  }
  // Deflate must have worked on the repetitive entry, also after noise.
  EXPECT_LT(listed[4].compressed, repeated.size() / 10);
  // In the mixed entry the noise stays about its own size but the repeated text must still
  // compress, so the total stays below the noise plus a tenth of the text.
  EXPECT_LT(listed[6].compressed, 1500000 + 5000 + repeated.size() / 10);
  // Incompressible noise may grow by less than 1%, here 3000 bytes on 300000.
  EXPECT_LT(listed[3].compressed, 300000 + 300000 / 100);  // noise costs little
}

TEST(ZipWriterTest, WrongPasswordIsRefused) {
  std::vector<uint8_t> archive = Write({Memory("pjcfg.ini", std::string(5000, 'x'))});
  std::vector<uint8_t> data;
  std::string error;
  // A wrong password must fail with a message rather than return data.
  EXPECT_FALSE(ReadZipEntry(archive, "pjcfg.ini", "not the password", &data, &error));
  EXPECT_FALSE(error.empty());
}

TEST(ZipWriterTest, SameInputGivesSameBytesWhateverTheThreads) {
  std::vector<ZipSource> entries;
  for (int i = 0; i < 40; ++i) {
    // Forty noise entries of 1000 to 31000 bytes (1000 + 5000 × 0..6) give the threads uneven
    // work, yet every thread count must yield the same bytes.
    entries.push_back(Memory(std::to_string(i) + "*f.bin", NoiseBytes(1000 + 5000 * (i % 7), i)));
  }
  std::vector<uint8_t> one = Write(entries, 1);
  EXPECT_EQ(Write(entries, 1), one);
  EXPECT_EQ(Write(entries, 2), one);
  EXPECT_EQ(Write(entries, 5), one);
}

TEST(ZipWriterTest, EqualContentUnderOtherNamesGetsOtherCipherHeaders) {
  std::vector<uint8_t> archive = Write({Memory("1*a.txt", "same"), Memory("2*b.txt", "same")});
  // Local header 30 bytes + 7-byte name, then the 12-byte cipher header.
  const size_t first = 30 + 7;
  // Each name is 7 bytes. The first cipher header sits at 30 + 7 = 37. The second local header
  // follows that 12-byte header and 6 data bytes at 55, and its cipher header at 55 + 37 = 92.
  const size_t second = first + 12 + 6 + 30 + 7;  // "same" deflates to 6 bytes
  ASSERT_GT(archive.size(), second + 12);
  // Contents, sizes and CRCs are equal, so only the names can make the two headers differ.
  EXPECT_NE(std::vector<uint8_t>(archive.begin() + first, archive.begin() + first + 12),
            std::vector<uint8_t>(archive.begin() + second, archive.begin() + second + 12));
}

TEST(ZipWriterTest, FilesAreStreamedFromDisk) {
  ScratchDir dir;
  // 3 MiB of noise spans several read blocks yet stays below a third of the default 80 MiB buffer.
  std::string big = NoiseBytes(3 << 20, 11);  // several read blocks
  WriteFile(dir.path() / "big.bin", big);
  ZipSource s;
  s.name = "1*big.bin";
  s.path = dir.path() / "big.bin";
  std::vector<uint8_t> archive = Write({s});
  std::vector<uint8_t> data;
  std::string error;
  ASSERT_TRUE(ReadZipEntry(archive, "1*big.bin", kPassword, &data, &error)) << error;
  EXPECT_TRUE(data == ToBytes(big));
}

// Entries beyond a third of the buffer are compressed by the writer itself,
// block by block, and their compressed size patched in afterwards; the
// archive must read back the same whether it went to memory or to a file.
TEST(ZipWriterTest, LargeEntriesAreStreamedIntoMemoryAndFiles) {
  ScratchDir dir;
  std::string text;
  for (int i = 0; i < 60000; ++i) text += "row " + std::to_string(i % 113) + "\n";
  // The mixed file is over 1 MiB, above a third of a 1 MiB buffer, so the small-buffer cases take
  // it through the writer's own streaming; with 80 MiB it is not streamed.
  std::string mixed = NoiseBytes(1 << 20, 21) + text + NoiseBytes(70000, 22);
  WriteFile(dir.path() / "mixed.bin", mixed);
  ZipSource big;
  big.name = "2*mixed.bin";
  big.path = dir.path() / "mixed.bin";
  std::vector<ZipSource> entries = {Memory("pjcfg.ini", "[s.c]\r\n"), big,
                                    Memory("3*after.txt", text)};
  struct Case {
    uint64_t buffer_bytes;
    bool to_file;
    uint64_t start;  // of the archive in the file, after bytes left to the caller
  } cases[] = {{uint64_t{80} << 20, false, 0}, {1 << 20, false, 0}, {1 << 20, true, 0}, {1 << 20, true, 4099}};
  for (const Case& c : cases) {
    SCOPED_TRACE("buffer " + std::to_string(c.buffer_bytes) + (c.to_file ? ", file at " : "") +
                 (c.to_file ? std::to_string(c.start) : ""));
    ZipOptions options;
    options.password = kPassword;
    options.buffer_bytes = c.buffer_bytes;
    std::vector<uint8_t> archive;
    std::string error;
    if (c.to_file) {
      uint64_t size = 0;
      ASSERT_TRUE(WriteZipFile(entries, options, dir.path() / "out.zip", c.start, &size, &error)) << error;
      const std::string file = ReadFileText(dir.path() / "out.zip");
      ASSERT_EQ(file.size(), c.start + size);
      // The bytes before `start` are never written and must read back as zeros.
      EXPECT_EQ(file.substr(0, c.start), std::string(c.start, '\0'));
      archive = ToBytes(file.substr(c.start));
    } else {
      ASSERT_TRUE(WriteZip(entries, options, &archive, &error)) << error;
    }
    std::vector<ZipEntryInfo> listed;
    ASSERT_TRUE(ListZip(archive, &listed, &error)) << error;
    ASSERT_EQ(listed.size(), 3u);
    // Same bound as in the first test: the noise at its own size plus a tenth of the text.
    EXPECT_LT(listed[1].compressed, (1u << 20) + 70000 + text.size() / 10);
    const std::string expected[] = {"[s.c]\r\n", mixed, text};
    for (size_t i = 0; i < 3; ++i) {
      std::vector<uint8_t> data;
      ASSERT_TRUE(ReadZipEntry(archive, listed[i].name, kPassword, &data, &error)) << error;
      EXPECT_TRUE(data == ToBytes(expected[i])) << listed[i].name;
    }
  }
  // A streamed entry that crosses the limit is refused like any other, and
  // a failed file is not left behind.
  ZipOptions options;
  options.password = kPassword;
  options.buffer_bytes = 1 << 20;
  // 500000 is below the roughly 1.5 MB mixed entry, so the limit is crossed while that entry is
  // streamed.
  options.max_bytes = 500000;
  uint64_t size = 0;
  std::string error;
  EXPECT_FALSE(WriteZipFile(entries, options, dir.path() / "over.zip", 0, &size, &error));
  EXPECT_NE(error.find("exceeds the limit"), std::string::npos) << error;
  // WriteZipFile removes the file after a failure.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "over.zip"));
}

TEST(ZipWriterTest, FailuresNameTheEntryAndLeaveNoArchive) {
  ScratchDir dir;
  ZipSource missing;
  missing.name = "2*gone.txt";
  missing.path = dir.path() / "gone.txt";
  missing.label = "file item 2";
  struct Case {
    std::vector<ZipSource> entries;
    uint64_t max_bytes;
    std::string expected;
  } cases[] = {
      {{Memory("pjcfg.ini", "x"), missing}, kMaxPayloadBytes, "gone.txt' (file item 2)"},
      {{Memory("1*a.bin", NoiseBytes(20000, 1))}, 10000, "exceeds the limit"},
      {{Memory("1*a.bin", "abc")}, 90, "exceeds the limit"},  // only the directory overflows
      {{Memory("", "abc")}, kMaxPayloadBytes, "empty"},
  };
  // In the 90-byte case the local header, 7-byte name and small data fit, but the central record
  // and end record push the total past 90, so the error comes from Finish; the empty name is
  // caught by CheckNames before anything is written.
  for (size_t i = 0; i < std::size(cases); ++i) {
    ZipOptions options;
    options.password = kPassword;
    options.max_bytes = cases[i].max_bytes;
    // Preset to non-empty bytes, to check that a failed WriteZip clears it.
    std::vector<uint8_t> archive = {1, 2, 3};
    std::string error;
    EXPECT_FALSE(WriteZip(cases[i].entries, options, &archive, &error)) << "case " << i;
    EXPECT_NE(error.find(cases[i].expected), std::string::npos) << "case " << i << ": " << error;
    EXPECT_TRUE(archive.empty()) << "case " << i;
  }
}

TEST(ZipWriterTest, DosDateTime) {
  struct Case {
    int64_t unix_time;
    uint32_t expected;
  } cases[] = {
      {315532800, 0x00210000},           // 1980-01-01 00:00:00, the first DOS instant
      {0, 0x00210000},                   // earlier times clamp to it
      {1717245296, 0x58C1645C},          // 2024-06-01 12:34:56
      {1717245297, 0x58C1645C},          // odd seconds round down
      {951782400, 0x285D0000},           // 2000-02-29, a leap day
      {4354819198, 0xFF9FBF7D},          // 2107-12-31 23:59:58, the last one
      {9999999999, 0xFF9FBF7D},          // later times clamp to it
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(DosDateTime(cases[i].unix_time), cases[i].expected) << "case " << i;
  }
}

}  // namespace
}  // namespace pack
