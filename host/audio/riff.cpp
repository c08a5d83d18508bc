// The RIFF walk of WAV files: chunks found by id from the current position, entered and
// left again. Sizes in chunk headers are only what the file claims; nothing reads past its end.
#include <sys/stat.h>

#include <cstdio>

#include "host/audio/internal.h"

namespace host {

// Walks the chunks of a RIFF file through one shared read position, which each read and seek keeps
// in step with the stream. A caller opens the file, finds a form, then searches for chunks inside
// it, reads their data and ascends to get past them. Searches go forward from the current
// position, so the order of calls decides what can be found. The size is taken once, at opening,
// and bounds every seek.
struct RiffFile {
  std::FILE* file = nullptr;
  std::uint64_t size = 0;
  std::uint64_t position = 0;
};

namespace {

constexpr std::uint32_t RIFF_ID = four_cc('R', 'I', 'F', 'F');

bool seek(RiffFile* f, std::uint64_t to) {
  if (to > f->size || fseeko(f->file, static_cast<off_t>(to), SEEK_SET) != 0) return false;
  f->position = to;
  return true;
}

// The chunk header at the position, when the whole header lies before `end`.
bool read_header(RiffFile* f, std::uint64_t end, RiffChunk& out) {
  std::uint8_t header[8];
  if (f->position + 8 > end || riff_read(f, header, 8) != 8) return false;
  // The header has been read by now, so the position is where the chunk's data begins.
  out = RiffChunk{read_le32(header), read_le32(header + 4), 0, f->position};
  return true;
}

// Chunks are padded to an even length: data at 44 with size 5 ends at 50.
std::uint64_t padded_end(const RiffChunk& c) { return c.data_offset + c.size + (c.size & 1u); }

}  // namespace

// Only regular files are accepted. The result owns the stream until riff_close.
RiffFile* riff_open(const char* path) {
  struct stat info {};
  if (!path || stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return nullptr;
  return new RiffFile{file, static_cast<std::uint64_t>(info.st_size), 0};
}

// On success the position is just past the form type, at the first inner chunk. RIFF chunks of
// another form are skipped whole.
bool riff_find_form(RiffFile* f, std::uint32_t form_type, RiffChunk& out) {
  RiffChunk c;
  while (read_header(f, f->size, c)) {
    if (c.id == RIFF_ID) {
      std::uint8_t type[4];
      if (riff_read(f, type, 4) != 4) return false;
      if (read_le32(type) == form_type) {
        out = c;
        out.form_type = form_type;
        return true;
      }
    }
    if (!seek(f, padded_end(c))) return false;
  }
  return false;
}

bool riff_find_chunk(RiffFile* f, const RiffChunk& parent, std::uint32_t id, RiffChunk& out) {
  const std::uint64_t parent_end = parent.data_offset + parent.size;
  // A parent may claim more than the file holds, so the nearer end limits the search.
  const std::uint64_t end = parent_end < f->size ? parent_end : f->size;
  RiffChunk c;
  while (read_header(f, end, c)) {
    if (c.id == id) {
      out = c;
      return true;
    }
    // Fails when a chunk claims to end beyond the file, which ends the search.
    if (!seek(f, padded_end(c))) return false;
  }
  return false;
}

bool riff_chunk_in_file(const RiffFile* f, const RiffChunk& c) {
  // The offset is compared first so that the subtraction cannot wrap below zero.
  return c.data_offset <= f->size && c.size <= f->size - c.data_offset;
}

std::size_t riff_read(RiffFile* f, void* buffer, std::size_t n) {
  if (n == 0) return 0;
  const std::size_t got = std::fread(buffer, 1, n, f->file);
  f->position += got;
  return got;
}

void riff_ascend(RiffFile* f, const RiffChunk& c) {
  const std::uint64_t end = padded_end(c);
  // A chunk claiming to end at 120 in a 100-byte file leaves the position at 100.
  seek(f, end < f->size ? end : f->size);
}

void riff_close(RiffFile* f) {
  if (!f) return;
  std::fclose(f->file);
  delete f;
}

}  // namespace host
