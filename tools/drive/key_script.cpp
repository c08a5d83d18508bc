/*
 * Turns the text of a key script into a list of timed key sets and looks up the set in force at a
 * given millisecond. Parsing checks each line, maps key names to virtual-key codes through one
 * table and sorts by time; the lookup depends on that order.
 */
#include "tools/drive/key_script.h"

#include <algorithm>
#include <sstream>

#include "host/system/system.h"

namespace {

struct KeyName {
  const char* name;
  std::uint8_t vk;
};
constexpr KeyName KEY_NAMES[] = {
    {"UP", host::VK_UP}, {"DOWN", host::VK_DOWN}, {"LEFT", host::VK_LEFT}, {"RIGHT", host::VK_RIGHT},
    {"X", 'X'}, {"Z", 'Z'}, {"S", 'S'}, {"C", 'C'}, {"A", 'A'}, {"D", 'D'}, {"V", 'V'}, {"F", 'F'},
    {"ESC", host::VK_ESCAPE}, {"F1", host::VK_F1},
};

std::optional<std::uint8_t> key_code(const std::string& name) {
  for (const KeyName& k : KEY_NAMES)
    if (name == k.name) return k.vk;
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<KeyScriptLine>> parse_key_script(std::istream& in, std::string& error) {
  std::vector<KeyScriptLine> lines;
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    std::istringstream fields(text);
    std::string ms, keys, extra;
    if (!(fields >> ms)) continue;  // blank line
    // The nine-digit cap keeps the number within 32 bits, so the conversion below cannot overflow.
    // A space after a comma makes a third field and fails here too.
    if (!(fields >> keys) || (fields >> extra) || ms.find_first_not_of("0123456789") != std::string::npos ||
        ms.size() > 9) {
      error = "line " + std::to_string(number) + ": expected \"MS KEYS\"";
      return std::nullopt;
    }
    KeyScriptLine line{static_cast<std::uint32_t>(std::stoul(ms)), {}};
    // A lone "-" leaves the list empty, which releases the keys held by earlier lines.
    if (keys != "-") {
      std::istringstream names(keys);
      for (std::string name; std::getline(names, name, ',');) {
        const auto vk = key_code(name);
        if (!vk) {
          error = "line " + std::to_string(number) + ": unknown key \"" + name + "\"";
          return std::nullopt;
        }
        line.keys.push_back(*vk);
      }
    }
    lines.push_back(std::move(line));
  }
  // Stability matters for equal times: the line later in the file stays later, and keys_at lets it
  // win.
  std::stable_sort(lines.begin(), lines.end(), [](auto& a, auto& b) { return a.from_ms < b.from_ms; });
  return lines;
}

// With lines at 0 and 500, 499 gives the first line's keys and 500 the second's. The reference
// points into `script` or the static empty list, so `script` must outlive it unchanged.
const std::vector<std::uint8_t>& keys_at(const std::vector<KeyScriptLine>& script, std::uint32_t now_ms) {
  static const std::vector<std::uint8_t> none;
  const std::vector<std::uint8_t>* held = &none;
  for (const KeyScriptLine& line : script) {
    if (line.from_ms > now_ms) break;
    held = &line.keys;
  }
  return *held;
}
