// A key script: lines "MS KEYS", from fake-clock millisecond MS on exactly KEYS are held.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

struct KeyScriptLine {
  std::uint32_t from_ms;
  std::vector<std::uint8_t> keys;  // virtual-key codes
};

// The lines in time order, or nullopt with `error` set ("line N: ...").
std::optional<std::vector<KeyScriptLine>> parse_key_script(std::istream& in, std::string& error);

// The keys held at `now_ms` (none before the first line).
const std::vector<std::uint8_t>& keys_at(const std::vector<KeyScriptLine>& script, std::uint32_t now_ms);
