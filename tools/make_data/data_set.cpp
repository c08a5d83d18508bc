/*
 * Writes the complete data set by passing one Output through every writer in turn. That shared
 * object carries the target folder and the running totals, which become the returned summary.
 */
#include "tools/make_data/data_set.h"

#include "tools/make_data/characters.h"
#include "tools/make_data/maps.h"
#include "tools/make_data/output.h"
#include "tools/make_data/pictures.h"
#include "tools/make_data/sounds.h"

namespace make_data {

std::string options_file(const Options& o) {
  return "[option]\n"
         "difficulty=" + std::to_string(o.difficulty) + "\n"
         "screen=" + std::to_string(o.screen) + "\n"
         "shadowtype=" + std::to_string(o.shadowtype) + "\n"
         "texturetype=" + std::to_string(o.texturetype) + "\n"
         "lightmap=" + std::to_string(o.lightmap) + "\n"
         "sound=" + std::to_string(o.sound) + "\n";
}

DataSetSummary write_data_set(const std::filesystem::path& folder) {
  Output out(folder);
  // The game writes its save, sword-table and combo files here itself; the folders must exist.
  out.make_folder("dat");
  out.make_folder("combo");
  // Empty braces mean a default Options, so the file holds lines such as "difficulty=0" and
  // "screen=2".
  out.write("dat/opt.dat", options_file({}));
  write_pictures(out);
  write_object_textures(out);
  write_sounds(out);
  write_music(out);
  write_maps(out);
  write_characters(out);
  write_events(out);
  write_props(out);
  // Read the totals last, or files written afterwards would be left out.
  return {out.files(), out.bytes()};
}

}  // namespace make_data
