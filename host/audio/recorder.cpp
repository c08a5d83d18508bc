// The record of play and stop calls that tests and scripted runs read.
#include "host/audio/internal.h"

namespace host {
namespace {
// Appends calls to the installed recorder and hands out copies of its list, both under that
// recorder's mutex; with none installed, a call is dropped.
AudioRecorder* g_recorder = nullptr;
}

void AudioRecorder::add(AudioCallRecord record) {
  std::lock_guard lock(mutex_);
  calls_.push_back(std::move(record));
}

std::vector<AudioCallRecord> AudioRecorder::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::vector<AudioCallRecord> AudioRecorder::calls_from(std::size_t first) const {
  std::lock_guard lock(mutex_);
  // A start at the end or past it gives an empty list and keeps the iterator below within range.
  if (first >= calls_.size()) return {};
  return {calls_.begin() + static_cast<std::ptrdiff_t>(first), calls_.end()};
}

void set_audio_recorder(AudioRecorder* recorder) { g_recorder = recorder; }

void record_call(AudioCall call, const std::string& name, const void* object, std::uint64_t frame) {
  if (g_recorder) g_recorder->add({call, name, object, frame});
}

}  // namespace host
