// Baked-picture cache files: a file written for a key reads back exactly, and a missing,
// stale or broken one is never taken for a hit.
#include "platform/render/BakeCache.h"
#include "../../ScratchFolder.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace eng {
namespace {

// Writes cache files into a scratch folder, reads them back under the right and the wrong key, and
// damages their bytes on disk to see which result the reader reports. The file tests share one
// path, so a later write in a test replaces the file of an earlier one, and SetUp and TearDown
// give each test a folder of its own. The byte reader and hash tests work purely in memory and
// need no fixture.
class BakeCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = ScratchFolder("restaurant-bake");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // SetUp does not make the "sub" folder, so the first write of a test has to create it.
  std::string Path() const { return (dir_ / "sub" / "art.bake").string(); }

  // Fills byte i with i * 131 + 7 modulo 256, giving 7, 138, 13 and so on. As 131 is odd, the
  // pattern repeats only after 256 bytes, so lost or shifted bytes show up in a comparison.
  static std::vector<uint8_t> Payload(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 131 + 7);
    return bytes;
  }
  std::vector<char> FileBytes() const {
    std::ifstream in(Path(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Truncates first, so that damaged contents shorter than the old file leave no old tail behind.
  void SetFileBytes(const std::vector<char>& bytes) const {
    std::ofstream out(Path(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  std::filesystem::path dir_;
};

TEST_F(BakeCacheTest, AWrittenPayloadReadsBackForItsKeyOnly) {
  // Covers an empty payload, sizes just below and at eight bytes, and a large size that is no
  // multiple of eight.
  for (size_t size : {size_t{0}, size_t{1}, size_t{7}, size_t{8}, size_t{100003}}) {
    SCOPED_TRACE(size);
    const std::vector<uint8_t> payload = Payload(size);
    ASSERT_TRUE(WriteBakeCache(Path(), 42, payload));  // makes the missing folders
    // Starts filled, so a read that appended or left old contents in place would fail, even for
    // the empty payload.
    std::vector<uint8_t> read = {1, 2, 3};
    EXPECT_EQ(ReadBakeCache(Path(), 42, read), BakeCacheRead::Hit);
    EXPECT_EQ(read, payload);
    EXPECT_EQ(ReadBakeCache(Path(), 43, read), BakeCacheRead::Stale);
    EXPECT_TRUE(read.empty());
  }
  // Rewriting replaces the file whole, leaving no temporary files behind.
  ASSERT_TRUE(WriteBakeCache(Path(), 7, Payload(10)));
  int files = 0;
  // Adds one for each regular file; the six writes above all went to one path, so one file must
  // remain.
  for (const auto& entry : std::filesystem::directory_iterator(dir_ / "sub")) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST_F(BakeCacheTest, NoFileOrAFolderInItsPlaceIsAMiss) {
  std::vector<uint8_t> read;
  EXPECT_EQ(ReadBakeCache(Path(), 1, read), BakeCacheRead::Missing);
  // Puts a folder at the exact path of the cache file, not just its parent.
  std::filesystem::create_directories(Path());
  EXPECT_EQ(ReadBakeCache(Path(), 1, read), BakeCacheRead::Missing);
  EXPECT_FALSE(WriteBakeCache(Path(), 1, Payload(4)));  // a folder is never replaced
}

TEST_F(BakeCacheTest, ABrokenFileIsCorruptHoweverItBroke) {
  const std::vector<uint8_t> payload = Payload(5000);
  const struct {
    const char* what;
    std::function<void(std::vector<char>&)> damage;
  } cases[] = {
      {"empty", [](std::vector<char>& b) { b.clear(); }},
      {"header cut short", [](std::vector<char>& b) { b.resize(20); }},
      {"payload cut short", [](std::vector<char>& b) { b.pop_back(); }},
      {"bytes appended", [](std::vector<char>& b) { b.push_back('x'); }},
      {"payload byte flipped", [](std::vector<char>& b) { b[b.size() / 2] ^= 0x10; }},
      {"last byte flipped", [](std::vector<char>& b) { b.back() ^= 0x01; }},
      {"wrong magic", [](std::vector<char>& b) { b[0] = 'X'; }},
      {"other format version", [](std::vector<char>& b) { b[8] ^= 0x7f; }},
      {"payload size changed", [](std::vector<char>& b) { b[24] ^= 0x01; }},
      {"huge payload size", [](std::vector<char>& b) { b[31] = 0x7f; }},
      {"payload hash changed", [](std::vector<char>& b) { b[32] ^= 0x01; }},
      {"not a cache file", [](std::vector<char>& b) { b.assign(200, 'a'); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh valid file, so damage does not add up. The key stays 9, which
    // leaves the damage as the only reason to refuse the file.
    ASSERT_TRUE(WriteBakeCache(Path(), 9, payload));
    std::vector<char> bytes = FileBytes();
    c.damage(bytes);
    SetFileBytes(bytes);
    std::vector<uint8_t> read;
    EXPECT_EQ(ReadBakeCache(Path(), 9, read), BakeCacheRead::Corrupt);
    EXPECT_TRUE(read.empty());
  }
}

TEST(ByteReader, ReadsWhatWasWrittenAndRefusesToReadPastTheEnd) {
  ByteWriter w;
  w.Put(int32_t{-5});
  w.Put(2.5f);
  w.PutString("burger");
  w.PutArray(std::vector<uint16_t>{1, 2, 3});
  std::vector<uint8_t> bytes = w.bytes();
  {
    ByteReader r(bytes);
    int32_t i = 0;
    float f = 0.f;
    std::string s;
    std::vector<uint16_t> a;
    // The reads must follow the order of the writes; the second arguments are ceilings on the
    // count, here well above the 6 characters and 3 elements stored.
    ASSERT_TRUE(r.Get(i) && r.Get(f) && r.GetString(s, 64) && r.GetArray(a, 16));
    EXPECT_EQ(i, -5);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(s, "burger");
    EXPECT_EQ(a, (std::vector<uint16_t>{1, 2, 3}));
    EXPECT_TRUE(r.AtEnd());
    EXPECT_FALSE(r.Get(i));
    EXPECT_FALSE(r.ok());
  }
  {
    // Counts above the caller's ceiling or beyond the bytes left are refused, never allocated.
    ByteReader r(bytes);
    int32_t i = 0;
    float f = 0.f;
    std::string s;
    EXPECT_TRUE(r.Get(i) && r.Get(f));
    // The string has six characters, over the ceiling of 3, although all its bytes are present.
    EXPECT_FALSE(r.GetString(s, 3));
    EXPECT_FALSE(r.ok());
  }
  // Cuts the last array element in half: three elements need 6 bytes and 5 are left. The ceiling
  // of 1u << 30 lets the count through, so the shortage of bytes has to stop the read.
  bytes.resize(bytes.size() - 1);
  ByteReader r(bytes);
  int32_t i = 0;
  float f = 0.f;
  std::string s;
  std::vector<uint16_t> a;
  EXPECT_FALSE(r.Get(i) && r.Get(f) && r.GetString(s, 64) && r.GetArray(a, 1u << 30));
  EXPECT_TRUE(a.empty());
}

TEST(HashBytes, EveryByteAndTheLengthCount) {
  const std::vector<uint8_t> base = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  const uint64_t h = HashBytes(base.data(), base.size());
  EXPECT_EQ(h, HashBytes(base.data(), base.size()));
  // Flips one bit in each of the eleven bytes in turn, so the three beyond the first eight are
  // checked as well.
  for (size_t i = 0; i < base.size(); ++i) {
    std::vector<uint8_t> changed = base;
    changed[i] ^= 0x80;
    EXPECT_NE(HashBytes(changed.data(), changed.size()), h) << i;
  }
  const std::vector<uint8_t> zeros(16, 0);
  // All bytes are zero in both calls, so only the length can tell the hashes apart.
  EXPECT_NE(HashBytes(zeros.data(), 8), HashBytes(zeros.data(), 9));
  EXPECT_NE(HashBytes(base.data(), base.size(), 1), HashBytes(base.data(), base.size(), 2));
}

}  // namespace
}  // namespace eng
