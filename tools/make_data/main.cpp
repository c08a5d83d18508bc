// make_data DIR: writes the stand-in data set of the game under DIR.
#include <chrono>
#include <cstdio>
#include <exception>

#include "tools/make_data/data_set.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    // Status 2 marks wrong usage, while 1 below marks a run that threw.
    return 2;
  }
  try {
    // A steady clock keeps the duration right even if the system time is changed during the run.
    const auto start = std::chrono::steady_clock::now();
    const make_data::DataSetSummary summary = make_data::write_data_set(argv[1]);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    // The cast makes the argument match %llu whatever integer type the summary uses.
    std::printf("%zu files, %llu bytes in %.2f s\n", summary.files, static_cast<unsigned long long>(summary.bytes),
                took.count());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_data: %s\n", e.what());
    return 1;
  }
  return 0;
}
