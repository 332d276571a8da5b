// Baked start-up pictures on disk: the checked file format, content hashes and the
// program's identity.
#include "platform/render/BakeCache.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <elf.h>
#include <link.h>
#endif

#include "platform/Log.h"

namespace eng {
namespace {

// Stores one block of bytes per file behind a fixed-size header and gives it back only when
// header, key, length and content hash agree. A caller builds the key from HashBytes, HashFile and
// ProgramIdentity, packs its values with ByteWriter and hands the bytes to WriteBakeCache.
// ReadBakeCache later returns those bytes for a ByteReader, which must take the values out in the
// order they were put in. Numbers are stored in the machine's own byte order.
constexpr char kMagic[8] = {'R', 'E', 'S', 'T', 'B', 'A', 'K', 'E'};
// Raise this with any change to Header's layout: a file with another number reads as Corrupt and
// is replaced by the next write.
constexpr uint32_t kFormatVersion = 1;
// Larger payloads are refused rather than allocated: a baked file is a few megabytes.
constexpr uint64_t kMaxPayload = 64ull << 20;

// Written to disk as raw memory, 40 bytes. The reserved word keeps the 64-bit fields aligned
// without hidden padding, so no indeterminate bytes reach the file.
struct Header {
  char magic[8];
  uint32_t version;
  uint32_t reserved;
  uint64_t key;
  uint64_t payloadSize;
  uint64_t payloadHash;
};

// Spreads every input bit over the whole word. Each step can be undone, so different inputs give
// different results; 0 stays 0.
uint64_t Mix(uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  h ^= h >> 33;
  return h;
}

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// The GNU build id note of the main program, hashed.
int FindBuildId(dl_phdr_info* info, size_t, void* out) {
  auto& id = *static_cast<uint64_t*>(out);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_NOTE) continue;
    const auto* p = reinterpret_cast<const unsigned char*>(info->dlpi_addr + ph.p_vaddr);
    const unsigned char* end = p + ph.p_memsz;
    while (p + sizeof(ElfW(Nhdr)) <= end) {
      const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(p);
      const unsigned char* name = p + sizeof(ElfW(Nhdr));
      // Name and descriptor are each padded to 4 bytes: a 5-byte name takes 8, a 20-byte
      // descriptor stays 20.
      const unsigned char* desc = name + ((note->n_namesz + 3) & ~3u);
      if (desc + note->n_descsz > end) break;
      // The name size counts the terminating zero, hence 4 for "GNU".
      if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
        id = HashBytes(desc, note->n_descsz);
        return 1;
      }
      p = desc + ((note->n_descsz + 3) & ~3u);
    }
  }
  return 1;  // only the first object, the program itself, is looked at
}
#endif

}  // namespace

uint64_t HashBytes(const void* data, size_t size, uint64_t seed) {
  const auto* p = static_cast<const unsigned char*>(data);
  // Mixing the size in first keeps inputs apart that differ only in trailing zero bytes.
  uint64_t h = Mix(seed ^ (size * 0x9E3779B97F4A7C15ull));
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    h = (h ^ Mix(word)) * 0x100000001B3ull;
  }
  // The last 0 to 7 bytes are padded with zeros: 20 bytes make two full words and a 4-byte tail.
  uint64_t tail = 0;
  if (size > i) std::memcpy(&tail, p + i, size - i);
  return Mix(h ^ Mix(tail + (size - i)));
}

uint64_t HashFile(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return 0;
  std::vector<unsigned char> bytes;
  unsigned char chunk[1 << 16];
  size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  return failed ? 0 : HashBytes(bytes.data(), bytes.size());
}

uint64_t ProgramIdentity() {
  // Computed on the first call and kept; it stays 0 when no build id note is found.
  static const uint64_t identity = [] {
    uint64_t id = 0;
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    dl_iterate_phdr(FindBuildId, &id);
#endif
    return id;
  }();
  return identity;
}

BakeCacheRead ReadBakeCache(const std::string& path, uint64_t key, std::vector<uint8_t>& payload) {
  payload.clear();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return BakeCacheRead::Missing;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return BakeCacheRead::Missing;
  Header h{};
  // Corrupt until proven otherwise, so every check that fails below simply falls through.
  BakeCacheRead result = BakeCacheRead::Corrupt;
  const uintmax_t fileSize = std::filesystem::file_size(path, ec);
  if (!ec && std::fread(&h, sizeof h, 1, f) == 1 && std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 &&
      h.version == kFormatVersion) {
    // Compared before size and hash, so Stale is decided from the header alone.
    if (h.key != key) {
      result = BakeCacheRead::Stale;
    } else if (h.payloadSize <= kMaxPayload && fileSize == sizeof h + h.payloadSize) {
      // Reached only when the real file size matches the header, so a damaged size field cannot
      // cause a large allocation.
      payload.resize(static_cast<size_t>(h.payloadSize));
      if (std::fread(payload.data(), 1, payload.size(), f) == payload.size() &&
          HashBytes(payload.data(), payload.size()) == h.payloadHash)
        result = BakeCacheRead::Hit;
    }
  }
  std::fclose(f);
  if (result != BakeCacheRead::Hit) payload.clear();
  return result;
}

bool WriteBakeCache(const std::string& path, uint64_t key, const std::vector<uint8_t>& payload) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target(path);
  // An error here is not checked; a missing directory shows up as a failed fopen below.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.version = kFormatVersion;
  h.key = key;
  h.payloadSize = payload.size();
  h.payloadHash = HashBytes(payload.data(), payload.size());
  // One temporary file per writer, so two games starting at once never write into each other's.
  const uint64_t writer = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                          reinterpret_cast<uintptr_t>(&h);
  const std::string temp = path + ".tmp" + std::to_string(Mix(writer));
  FILE* f = std::fopen(temp.c_str(), "wb");
  bool ok = f != nullptr;
  if (f) {
    ok = std::fwrite(&h, sizeof h, 1, f) == 1 &&
         (payload.empty() || std::fwrite(payload.data(), 1, payload.size(), f) == payload.size());
    // fclose comes first in the expression so that it runs even after a failed write; it also
    // reports errors from flushing buffered data.
    ok = std::fclose(f) == 0 && ok;
  }
  if (ok) {
    // The temporary file is in the target's directory, so this is a rename within one file system
    // and replaces an older file in one step.
    fs::rename(temp, target, ec);
    ok = !ec;
  }
  if (!ok) {
    fs::remove(temp, ec);
    Log::Warning("cannot keep baked pictures in " + path + " (they are baked again at the next start)");
  }
  return ok;
}

void ByteWriter::PutString(const std::string& text) {
  // A 4-byte length, then the characters without a terminator: "cat" takes 7 bytes.
  Put(static_cast<uint32_t>(text.size()));
  Append(text.data(), text.size());
}

void ByteWriter::Append(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  bytes_.insert(bytes_.end(), p, p + size);
}

bool ByteReader::GetString(std::string& text, uint32_t maxLength) {
  uint32_t n = 0;
  // The length is checked against the caller's limit and the bytes left before text is touched.
  if (!Get(n) || n > maxLength || n > Remaining()) return Refuse();
  text.assign(reinterpret_cast<const char*>(bytes_.data() + at_), n);
  at_ += n;
  return true;
}

bool ByteReader::Take(void* out, size_t size) {
  // A refusal sticks: all later reads fail too, so a caller may chain reads and test once at the
  // end.
  if (!ok_ || size > Remaining()) return Refuse();
  if (size) std::memcpy(out, bytes_.data() + at_, size);
  at_ += size;
  return true;
}

}  // namespace eng
