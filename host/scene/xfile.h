// Reads the retained-mode object-file format (DirectX .x) into a tree of data objects: text
// ("xof 0302txt "/"0303"), binary ("bin ") and their deflate-compressed forms ("tzip", "bzip"),
// with 32- or 64-bit floats. Separators and number forms are taken as loosely as the original
// loader took them; template declarations are skipped. Never reads past the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace host::xfile {

struct DataObject;

// A member object of a data object, or a reference `{ name }` to a named object elsewhere.
struct Child {
  std::unique_ptr<DataObject> object;  // null for a reference
  std::string reference;
};

// One data object. Its numbers and strings are its data members in file order, flattened:
// the meaning of each comes from the template named by `type`.
struct DataObject {
  std::string type;
  std::string name;  // "" when unnamed
  std::vector<double> numbers;
  std::vector<std::string> strings;
  std::vector<Child> children;
};

struct Document {
  std::vector<std::unique_ptr<DataObject>> objects;  // the top-level objects in file order
};

// Parses a whole file; false with a message naming the fault when it is not a valid file.
bool parse(const std::uint8_t* data, std::size_t size, Document& out, std::string& error);

}  // namespace host::xfile
