// The section table: the section nodes of each load module, the map from an
// object's section index to its node and to its output section, the areas
// the locator makes itself (stack, heap, user areas and the table area of
// counted labels and the copy table), and the values of the locator labels
// ("__lc_" names). The object grammar's actions drive it in both passes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct EE_LOADMOD;
struct LcInputFile;
struct LcModuleData;
struct LcSection;

// The load module's data of an input file (a spare one for a file bound to
// none, as in the grammar's test driver), and its number of processes.
LcModuleData* lc_module_data(const LcInputFile* file);
uint32_t lc_process_count(const LcInputFile* file);

// ST: defines section `index` of the current object. Pass 1 makes its node
// (index 0: the first free index), pass 2 finds it again. A section defined
// twice in one object is F412.
LcSection* lc_define_section(const char* name, uint32_t index, const char* letters);

// The current object's node of an index, or null.
LcSection* lc_section_of(uint32_t index);

// Pass 1, at the end of an object's external part: the label walk (areas
// for the locator labels) and the binding of every section to the
// description (E208, E235, E265, W112, W125).
void lc_collect_labels();

// Pass 2, at the end of an object's external part: every section's L, P
// and R, the table area's contents, the start label (W114) and the values
// of the locator labels; names left without a value give E238.
void lc_assign_labels();

// Pass 2, data part: SB selects the section that the writes go to; AS P
// sets its location counter.
void lc_select_section(uint32_t index);
void lc_set_counter(uint32_t index, uint64_t value);

// Writes bytes of the current section at its location counter through the
// output format and advances the counter by `maus` units of the section.
// raw: 1 for LD data, 0 for a load item.
void lc_write_data(const uint8_t* bytes, size_t length, uint64_t maus, int raw);

// The location counter of the current section (the address of the next
// item, in the section's units); false when no section is selected.
bool lc_item_address(uint64_t* address);

// Pass 2: the table area of the current object's load module, once.
void lc_write_table_data();

// Pass 2: the next process of the load module (the scanner serves the data
// part again): L, P and R of the object's sections move to that copy.
void lc_next_process();

// After each object in both passes: the object's index map is emptied.
void lc_close_file_sections();

// End of pass 1: every cluster that holds something becomes an absolute
// section of the output (the library's section table), with L, R and P its
// memory's start and S its size.
void lc_make_cluster_sections();

// The output section of a cluster (a layout entry), 0 when it has none.
int lc_cluster_section(const void* cluster);

// The address in the logical space (in MAUs of the space) of a copy of a
// placed node.
uint64_t lc_node_address(const LcSection* node, uint32_t copy);

// The locator labels that got a value in pass 2, for the debug part's
// "__lc_" module, in the order they were first met.
struct LcLabel {
  std::string name;
  uint64_t value;
};
const std::vector<LcLabel>& lc_locator_labels();

// The value of the run's start label (pass 2 takes it from the start-label
// file's module record), or null when there is none.
struct EXPR;
const EXPR* lc_start_value();
// Pass 2: takes the current file's module record's value as the start
// value when the file is the start-label file or none is known.
void lc_take_start_value();

// Before pass 2: P and R of every output section back to its L, and the
// generated names counted from 0 again.
void lc_prepare_pass2();

// Forgets everything (a new run).
void lc_sect_reset();
