// Shader programs kept between runs: the driver's binaries in a checked cache file.
#include "platform/render/internal/ProgramCache.h"

#include <algorithm>
#include <string>

#include "platform/render/BakeCache.h"
#include "platform/render/internal/GlApi.h"

namespace eng::gl {
namespace {

// Keeps linked GL programs as driver binaries in one file, so a later run can load them instead of
// compiling. Open reads the file into entries, Load looks one up by the hash of its two shader
// sources, Keep records a newly linked program, and Save writes the entries back if something
// changed. The file is tied to a key made from the driver's strings and the build's identity. In
// OpenGL ES builds nothing is read, loaded or kept.
ProgramCache* g_current = nullptr;

#if !ENG_GL_ES
// Raise when the file's payload changes shape.
constexpr uint32_t kProgramsVersion = 1;
constexpr uint32_t kMaxPrograms = 256;
constexpr uint32_t kMaxBinary = 16u << 20;

// The vertex hash feeds the fragment hash, so a change in either source gives another key and the
// old entry is no longer found.
uint64_t SourcesHash(std::string_view vertexSource, std::string_view fragmentSource) {
  const uint64_t v = HashBytes(vertexSource.data(), vertexSource.size());
  return HashBytes(fragmentSource.data(), fragmentSource.size(), v);
}

// The driver that made (and can load) the binaries, with this build's identity.
uint64_t DriverKey() {
  uint64_t h = HashBytes(&kProgramsVersion, sizeof kProgramsVersion, ProgramIdentity());
  for (GLenum e : {GL_VENDOR, GL_RENDERER, GL_VERSION, GL_SHADING_LANGUAGE_VERSION}) {
    // glGetString returns null on an error, which is hashed as an empty string.
    const auto* text = reinterpret_cast<const char*>(glGetString(e));
    const std::string s = text ? text : "";
    h = HashBytes(s.data(), s.size(), h);
  }
  return h;
}
#endif

}  // namespace

void SetProgramCache(ProgramCache* cache) { g_current = cache; }
ProgramCache* CurrentProgramCache() { return g_current; }

void ProgramCache::Open(const std::string& path) {
  Close();
#if !ENG_GL_ES
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  if (path.empty() || ProgramIdentity() == 0 || formats <= 0) return;
  enabled_ = true;
  path_ = path;
  key_ = DriverKey();
  std::vector<uint8_t> payload;
  if (ReadBakeCache(path_, key_, payload) != BakeCacheRead::Hit) {
    dirty_ = true;  // missing, stale or broken: written anew at Save
    return;
  }
  ByteReader in(payload);
  uint32_t count = 0;
  if (!in.Get(count) || count > kMaxPrograms) {
    dirty_ = true;
    return;
  }
  for (uint32_t i = 0; i < count; ++i) {
    Entry e;
    // One unreadable entry discards those already read too, and the dirty flag makes Save replace
    // the file.
    if (!in.Get(e.sources) || !in.Get(e.format) || !in.GetArray(e.binary, kMaxBinary)) {
      entries_.clear();
      dirty_ = true;
      return;
    }
    entries_.push_back(std::move(e));
  }
  if (!in.AtEnd()) {
    entries_.clear();
    dirty_ = true;
  }
#else
  (void)path;
#endif
}

ProgramCache::Entry* ProgramCache::Find(uint64_t sources) {
  for (Entry& e : entries_)
    if (e.sources == sources) return &e;
  return nullptr;
}

uint32_t ProgramCache::Load(std::string_view vertexSource, std::string_view fragmentSource) {
#if !ENG_GL_ES
  if (!enabled_) return 0;
  Entry* e = Find(SourcesHash(vertexSource, fragmentSource));
  if (!e || e->binary.empty()) return 0;
  const GLuint program = glCreateProgram();
  glProgramBinary(program, e->format, e->binary.data(), static_cast<GLsizei>(e->binary.size()));
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok) {
    ++loaded_;
    return program;
  }
  glDeleteProgram(program);
  // The emptied entry stays in the list, so Keep finds it by its hash and refills it in place;
  // until then Load returns 0 for it.
  e->binary.clear();  // refused: compiled again and replaced by Keep
  dirty_ = true;
#else
  (void)vertexSource;
  (void)fragmentSource;
#endif
  return 0;
}

void ProgramCache::Keep(uint32_t program, std::string_view vertexSource, std::string_view fragmentSource) {
#if !ENG_GL_ES
  if (!enabled_ || !program) return;
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  // GL reports length 0 for a program that failed to link, so such a program is never stored.
  if (length <= 0 || static_cast<uint32_t>(length) > kMaxBinary) return;
  const uint64_t sources = SourcesHash(vertexSource, fragmentSource);
  Entry* e = Find(sources);
  if (!e) {
    if (entries_.size() >= kMaxPrograms) return;
    entries_.push_back(Entry{sources, 0, {}});
    e = &entries_.back();
  }
  e->binary.resize(static_cast<size_t>(length));
  GLenum format = 0;
  GLsizei written = 0;
  glGetProgramBinary(program, length, &written, &format, e->binary.data());
  e->binary.resize(static_cast<size_t>(std::max(written, 0)));
  e->format = format;
  dirty_ = true;
  ++kept_;
#else
  (void)program;
  (void)vertexSource;
  (void)fragmentSource;
#endif
}

bool ProgramCache::Save() {
  if (!enabled_ || !dirty_) return true;
  ByteWriter out;
  uint32_t count = 0;
  // The count must match the entries written below, because Open reads exactly that many and then
  // expects the end: three entries with one emptied give 2.
  for (const Entry& e : entries_) count += e.binary.empty() ? 0 : 1;
  out.Put(count);
  for (const Entry& e : entries_) {
    if (e.binary.empty()) continue;
    out.Put(e.sources);
    out.Put(e.format);
    out.PutArray(e.binary);
  }
  dirty_ = false;
  return WriteBakeCache(path_, key_, out.bytes());
}

// Drops unsaved entries, so Save has to come first. Open calls this too, which also unsets the
// cache if it was the current one.
void ProgramCache::Close() {
  if (g_current == this) g_current = nullptr;
  *this = ProgramCache{};
}

}  // namespace eng::gl
