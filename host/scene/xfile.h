// Stands in for the retained-mode object-file loader (DirectX .x): text, binary and their deflate
// forms ("txt ", "bin ", "tzip", "bzip"; versions 0302 and 0303; 32- or 64-bit floats) read into
// data objects, as loose about separators and number forms as the original; never reads past the input.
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
