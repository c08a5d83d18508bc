#include "front/combo_files.h"

ComboRecord g_combos[COMBO_SLOT_COUNT];
std::int32_t g_combo_slot = 0;
