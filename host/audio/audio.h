// Stands in for the sound services the game was written against: sound buffers played once from
// their start, the RIFF reader of WAV files, and MIDI segments that loop, repeat and hand over at
// the next measure, all mixed (saturating) into SDL's audio device or an offline stream for tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace host {

// ---- Output: where the mixed stream goes -------------------------------------------

// Fills `frames` stereo frames (left, right) of the mixed stream.
using MixFunction = void (*)(void* mixer, std::int16_t* out, std::size_t frames);

struct AudioOutput {
  virtual ~AudioOutput() = default;
  virtual bool start_system() = 0;  // the sound system is there
  virtual void stop_system() = 0;
  virtual int open_stream(MixFunction mix, void* mixer) = 0;  // starts pulling; the rate, 0 when refused
  virtual void close_stream() = 0;  // once it returns, mix is not called again
};

// A stream nobody listens to: tests pull the mixed frames themselves, in the test's thread.
class OfflineAudio : public AudioOutput {
 public:
  explicit OfflineAudio(int rate = 48000) : rate_(rate) {}
  bool start_system() override { return system_available_; }
  void stop_system() override {}
  int open_stream(MixFunction mix, void* mixer) override;
  void close_stream() override;
  std::vector<std::int16_t> render(std::size_t frames);  // the next frames, interleaved; silence with no stream
  bool stream_open() const { return mix_ != nullptr; }
  void refuse_system() { system_available_ = false; }  // as on a machine without sound
  void refuse_stream() { stream_available_ = false; }  // as when the device will not open
 private:
  int rate_;
  bool system_available_ = true;
  bool stream_available_ = true;
  MixFunction mix_ = nullptr;
  void* mixer_ = nullptr;
};

void set_audio_output(AudioOutput* output);  // nullptr restores SDL's device; takes effect at create_sound_device

// ---- Recording of play and stop calls ----------------------------------------------

enum class AudioCall {
  SOUND_PLAYED,   // a sound buffer restarted
  SOUND_STOPPED,
  MUSIC_PLAYED_NOW,
  MUSIC_QUEUED,   // asked to start at the next measure
  MUSIC_STOPPED,  // one segment; object nullptr: all music
  MUSIC_STARTED,  // a segment really began: `frame` is its first frame
  MUSIC_ENDED,    // a segment finished its last repeat
};

struct AudioCallRecord {
  AudioCall call;
  std::string name;           // the sound's or segment's file
  const void* object;         // the buffer or segment
  std::uint64_t frame;        // frames mixed by the device before this
};

class AudioRecorder {
 public:
  void add(AudioCallRecord record);
  std::vector<AudioCallRecord> calls() const;  // a copy: the audio thread may be adding
  std::vector<AudioCallRecord> calls_from(std::size_t first) const;  // those after the first `first`
 private:
  mutable std::mutex mutex_;
  std::vector<AudioCallRecord> calls_;
};

void set_audio_recorder(AudioRecorder* recorder);  // nullptr: nothing is recorded

// ---- The sound device ---------------------------------------------------------------

struct SoundDevice;  // the mixer and its output (opaque)

SoundDevice* create_sound_device();         // nullptr when there is no sound system
bool open_primary_output(SoundDevice* d);   // starts the mixed stream; false when the device refuses
int sound_device_rate(const SoundDevice* d);  // frames a second; 0 while no stream is open
// Closes the stream and frees the device; buffers and music made on it fall silent, and
// must still be released. nullptr allowed.
void release_sound_device(SoundDevice* d);

// ---- RIFF files ---------------------------------------------------------------------

constexpr std::uint32_t four_cc(char a, char b, char c, char d) {
  return std::uint32_t(std::uint8_t(a)) | std::uint32_t(std::uint8_t(b)) << 8 |
         std::uint32_t(std::uint8_t(c)) << 16 | std::uint32_t(std::uint8_t(d)) << 24;
}

struct RiffFile;  // an open file being walked chunk by chunk (opaque)

struct RiffChunk {
  std::uint32_t id = 0;
  std::uint32_t size = 0;         // the data size its header declares, which may be a lie
  std::uint32_t form_type = 0;    // RIFF chunks only
  std::uint64_t data_offset = 0;  // just past the header (a RIFF chunk's data opens with its form type)
};

RiffFile* riff_open(const char* path);  // nullptr when it is not a readable file
// Enter the first RIFF chunk of that form type from the current position, along the top level.
bool riff_find_form(RiffFile* f, std::uint32_t form_type, RiffChunk& out);
// Enter the first chunk of that id from the current position to the end of the parent.
bool riff_find_chunk(RiffFile* f, const RiffChunk& parent, std::uint32_t id, RiffChunk& out);
bool riff_chunk_in_file(const RiffFile* f, const RiffChunk& c);  // its declared data lies within the file
std::size_t riff_read(RiffFile* f, void* buffer, std::size_t n);  // from the position; bytes read
void riff_ascend(RiffFile* f, const RiffChunk& c);  // to just past the chunk and its pad byte
void riff_close(RiffFile* f);                       // nullptr allowed

// ---- Sound buffers ------------------------------------------------------------------

// The layout of PCM samples, as a WAV file's fmt chunk gives it.
struct WaveFormat {
  std::uint16_t channels = 0;
  std::uint32_t samples_per_sec = 0;
  std::uint16_t block_align = 0;      // bytes a frame
  std::uint16_t bits_per_sample = 0;
  std::uint16_t extra_size = 0;       // bytes of the format beyond its first 18; 0 for a 16-byte chunk
};

// A fmt chunk of `size` bytes as a PCM format; false when it is shorter than PCM needs or
// its samples are not PCM (plain, or the extensible form with the PCM sub-format).
bool read_wave_format(const std::uint8_t* chunk, std::size_t size, WaveFormat& out);

constexpr std::uint32_t MAX_SOUND_BUFFER_BYTES = 0x0FFFFFFF;  // the largest buffer the device makes
constexpr std::uint64_t MAX_VOICE_FRAMES = 1u << 24;         // about six minutes at 48 kHz

struct SoundBuffer;  // one sound, held whole in the device's format (opaque)

// nullptr when the device has no stream, or it cannot play the format (1 or 2 channels of
// 8 or 16 bits, 100 to 200000 frames a second, whole frames), or bytes exceed MAX_SOUND_BUFFER_BYTES.
SoundBuffer* create_sound_buffer(SoundDevice* d, const WaveFormat& f, std::uint32_t bytes, const char* name);
// The whole sound in the buffer's format, converted for the device; false when bytes is not
// the buffer's size or the sound would last more than MAX_VOICE_FRAMES at the device's rate.
bool write_sound_buffer(SoundBuffer* b, const void* data, std::uint32_t bytes);
void play_sound_buffer(SoundBuffer* b);  // from its start, once; cuts off the instance that plays
void stop_sound_buffer(SoundBuffer* b);  // silent, and rewound
bool sound_buffer_playing(const SoundBuffer* b);
void release_sound_buffer(SoundBuffer* b);  // nullptr allowed

// ---- Music --------------------------------------------------------------------------

// Called from the game's one thread; the sequencer itself runs inside the mixer.
struct MusicPerformance;  // a sequencer and SoundFont synthesiser that plays one segment (opaque)
struct MusicSegment;      // one standard MIDI file (opaque)

// The SoundFont: $KQ_SOUNDFONT when set, else the TimGM6mb font of the Debian package.
std::string soundfont_path();

MusicPerformance* create_music_performance();                      // nullptr when no synthesiser can be made
bool init_music_performance(MusicPerformance* p, SoundDevice* d);  // plays into d; false without an open stream
bool add_music_port(MusicPerformance* p);                          // loads the SoundFont; false when it cannot
void release_music_performance(MusicPerformance* p);               // stops its music first; nullptr allowed

MusicSegment* load_music_segment(const char* path);  // nullptr when missing or not a MIDI file of format 0 or 1
void set_segment_repeats(MusicSegment* s, std::uint32_t repeats);  // later plays run the whole file 1 + repeats times
// Replaces the music at once.
void play_segment_now(MusicPerformance* p, MusicSegment* s);
// Starts at the next measure boundary of the music playing (its end, if that comes first),
// which fades out over the rest of that measure; at once when nothing plays.
void play_segment_at_measure(MusicPerformance* p, MusicSegment* s);
void stop_segment(MusicPerformance* p, MusicSegment* s);  // at once, playing or queued; else nothing
void stop_all_music(MusicPerformance* p);
void release_music_segment(MusicSegment* s);  // stops it first; nullptr allowed

}  // namespace host
