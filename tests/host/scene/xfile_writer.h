// Test helper: re-writes a text object file in the binary and compressed forms, so one
// fixture can be read in every form the reader accepts.
#pragma once

#include <cstddef>
#include <string>

namespace scene_test {

// The binary form ("bin ") of a text file ("xof 0302txt 0032"); with doubles, 64-bit floats.
// Runs of whole numbers become integer lists and other runs float lists, as an exporter writes.
std::string to_binary(const std::string& text, bool doubles = false);

// The compressed form of a text or binary file ("tzip" or "bzip"), in blocks of at most
// block_size bytes, each packed with the previous block as its dictionary.
std::string compress(const std::string& file, std::size_t block_size = 32768);

}  // namespace scene_test
