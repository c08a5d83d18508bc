/*
 * Loads WAV files into sound buffers and plays them by slot. init_sound makes the device on which
 * load_wave creates its buffers. load_wave reads the whole file into memory before it touches the
 * device, so a bad file costs one slot, while a device failure releases everything through
 * release_all.
 */
#include "platform/sound.h"

#include <memory>
#include <vector>

#include "game/options.h"
#include "platform/devices.h"

host::SoundDevice* g_dsound = nullptr;
host::SoundBuffer* g_sound_buffers[SOUND_SLOT_COUNT] = {};

namespace {

constexpr std::uint32_t WAVE_FORM = host::four_cc('W', 'A', 'V', 'E');
constexpr std::uint32_t FMT_CHUNK = host::four_cc('f', 'm', 't', ' ');
constexpr std::uint32_t DATA_CHUNK = host::four_cc('d', 'a', 't', 'a');

using RiffHandle = std::unique_ptr<host::RiffFile, decltype(&host::riff_close)>;

void sound_box(const char* text) { host::message_box(text, "", host::MB_TOPMOST); }

WaveLoad bad_file(const char* text) {
  sound_box(text);
  return WaveLoad::FAILED;
}

// The device could not take the sound: the game cannot go on without its devices.
WaveLoad device_failure(const char* text) {
  sound_box(text);
  release_all();
  return WaveLoad::FATAL;
}

}  // namespace

bool init_sound(host::Window*) {
  // The device mixes for every window, so sounds go on while another one has the focus.
  g_dsound = host::create_sound_device();
  if (!g_dsound) return false;
  // On failure the device stays in g_dsound, where release_sound finds it.
  if (!host::open_primary_output(g_dsound)) {
    sound_box("プライマリサウンドバッファの作成に失敗しました");
    return false;
  }
  return true;
}

WaveLoad load_wave(const char* path, int slot) {
  RiffHandle file(host::riff_open(path), &host::riff_close);
  if (!file) return bad_file("ファイルオープンに失敗");
  host::RiffChunk wave, fmt, data;
  if (!host::riff_find_form(file.get(), WAVE_FORM, wave)) return bad_file("WAVEファイルとして認識できません");
  if (!host::riff_find_chunk(file.get(), wave, FMT_CHUNK, fmt)) return bad_file("FMTチャンクが見つかりません");

  // The whole fmt chunk, however long: an extensible description says more than 18 bytes.
  host::WaveFormat format;
  // The check comes before the vector is sized from the chunk's own length, so a length the file
  // cannot back is refused before memory is taken for it.
  if (!host::riff_chunk_in_file(file.get(), fmt)) return bad_file("FMTチャンクの読み込みに失敗しました");
  std::vector<std::uint8_t> record(fmt.size);
  if (host::riff_read(file.get(), record.data(), fmt.size) != fmt.size ||
      !host::read_wave_format(record.data(), fmt.size, format))
    return bad_file("FMTチャンクの読み込みに失敗しました");
  host::riff_ascend(file.get(), fmt);

  if (!host::riff_find_chunk(file.get(), wave, DATA_CHUNK, data)) return bad_file("DATAチャンクがみつかりません");
  // Zero is tested first because the remainder would divide by it. The data must be whole sample
  // blocks: with a block_align of 4, 1000 bytes pass and 1002 are refused.
  if (!host::riff_chunk_in_file(file.get(), data) || format.block_align == 0 || data.size % format.block_align != 0)
    return bad_file("DATAチャンクの読み込みに失敗しました");
  std::vector<std::uint8_t> samples(data.size);
  if (host::riff_read(file.get(), samples.data(), data.size) != data.size)
    return bad_file("DATAチャンクの読み込みに失敗しました");
  file.reset();

  // The slot is not range-checked, so callers must keep it from 0 to SOUND_SLOT_COUNT - 1.
  g_sound_buffers[slot] = host::create_sound_buffer(g_dsound, format, data.size, path);
  if (!g_sound_buffers[slot]) return device_failure("DSOFFBUFFERの作成に失敗しました");
  // The buffer is already in its slot here, so release_sound can reach it after a failed write.
  if (!host::write_sound_buffer(g_sound_buffers[slot], samples.data(), data.size))
    return device_failure("DSOFFBUFFERのロックに失敗しました");
  return WaveLoad::LOADED;
}

void play_sound(int sound_id) {
  if (g_sound_on != 1 || !g_sound_buffers[sound_id]) return;
  host::play_sound_buffer(g_sound_buffers[sound_id]);
}

void release_sound() {
  // The loop variable is a reference to the array element, so clearing it empties the slot itself
  // and a second call skips it.
  for (host::SoundBuffer*& buffer : g_sound_buffers) {
    if (!buffer) continue;
    host::stop_sound_buffer(buffer);
    host::release_sound_buffer(buffer);
    buffer = nullptr;
  }
  host::release_sound_device(g_dsound);
  g_dsound = nullptr;
}
