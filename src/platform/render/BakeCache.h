// Files kept between runs (the render module's baked start-up pictures and shader programs,
// the remembered quality tier), keyed by what they were made from and checked before use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// A 64-bit hash of bytes (not cryptographic); `seed` chains several pieces into one hash.
uint64_t HashBytes(const void* data, size_t size, uint64_t seed = 0x9E3779B97F4A7C15ull);
// The hash of a file's whole content, or 0 when it cannot be read.
uint64_t HashFile(const std::string& path);
// What identifies the code of this build (a hash of the program's build id), so pictures
// painted by other code are never taken for ours; 0 where there is none (then nothing is cached).
uint64_t ProgramIdentity();

// What reading a cache file found.
enum class BakeCacheRead {
  Missing,  // no file
  Hit,      // the payload is the one baked for this key
  Stale,    // a sound file baked for another key (other fonts, other code)
  Corrupt,  // a broken file: wrong header, size or payload hash
};

// Reads `path`; on Hit `payload` holds what WriteBakeCache was given for `key`. Never trusts
// the file: the header, the key, the exact file size and the payload's hash must all agree.
BakeCacheRead ReadBakeCache(const std::string& path, uint64_t key, std::vector<uint8_t>& payload);
// Writes `payload` under `key`, through a temporary file renamed over `path`, so a reader
// never sees half a file. False (logged as a warning) on failure.
bool WriteBakeCache(const std::string& path, uint64_t key, const std::vector<uint8_t>& payload);

// Appends plain values to a byte buffer in the machine's byte order.
class ByteWriter {
 public:
  template <class T>
  void Put(const T& value) {
    Append(&value, sizeof value);
  }
  template <class T>
  void PutArray(const std::vector<T>& values) {
    Put(static_cast<uint32_t>(values.size()));
    Append(values.data(), values.size() * sizeof(T));
  }
  void PutString(const std::string& text);
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  void Append(const void* data, size_t size);
  std::vector<uint8_t> bytes_;
};

// Reads what a ByteWriter wrote; any read past the end fails and leaves ok() false, so a
// short or inconsistent payload is refused rather than read out of bounds.
class ByteReader {
 public:
  explicit ByteReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  template <class T>
  bool Get(T& value) {
    return Take(&value, sizeof value);
  }
  // An array of at most `maxCount` values.
  template <class T>
  bool GetArray(std::vector<T>& values, uint32_t maxCount) {
    uint32_t n = 0;
    if (!Get(n) || n > maxCount || n > Remaining() / sizeof(T)) return Refuse();
    values.resize(n);
    return Take(values.data(), n * sizeof(T));
  }
  bool GetString(std::string& text, uint32_t maxLength);
  bool ok() const { return ok_; }
  bool AtEnd() const { return ok_ && at_ == bytes_.size(); }

 private:
  size_t Remaining() const { return bytes_.size() - at_; }
  bool Take(void* out, size_t size);
  bool Refuse() {
    ok_ = false;
    return false;
  }
  const std::vector<uint8_t>& bytes_;
  size_t at_ = 0;
  bool ok_ = true;
};

}  // namespace eng
