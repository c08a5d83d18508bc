// Stands in for the system's file calls the game uses: files opened "always" (a missing
// file is created empty, nothing is ever truncated), whole-record reads and writes that
// report how much really moved, and the profile-integer look-up of initialisation files.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

struct File;  // an open file (opaque)

enum class Access { READ, WRITE };

// Opens for reading only or for writing only; creates the file empty when missing, never
// truncates; nullptr on failure (so a read-only file opens for READ and not for WRITE).
File* open_always(const char* path, Access access);
// Reads up to n bytes at the current position; false on an I/O error. *moved < n is a short read.
bool read_file(File* f, void* buffer, std::size_t n, std::size_t* moved);
// Writes n bytes at the current position; false on an I/O error. *moved < n is a short write.
bool write_file(File* f, const void* buffer, std::size_t n, std::size_t* moved);
std::int64_t file_size(File* f);  // -1 on failure
void close_file(File* f);         // nullptr is allowed

// GetPrivateProfileInt: the integer value of `key` in `[section]` of the file at `path`.
// Section and key ignore case; the value is a signed decimal after optional blanks;
// a missing file, section, key or number gives `default_value`.
int get_private_profile_int(const char* section, const char* key, int default_value, const char* path);

}  // namespace host
