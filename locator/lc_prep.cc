// Reading the description and binding the objects to its load modules.
#include "locator/lc_prep.h"

#include <cstdio>
#include <string>

#include "locator/lc_alloc.h"
#include "locator/lc_err.h"
#include "locator/lc_job.h"
#include "locator/lc_util.h"
#include "objlib/eel_load.h"
#include "objlib/eel_model.h"
#include "objlib/i3e_alloc.h"
#include "objlib/i3e_var.h"

// Loads the memory description and gives every object file of the input list a load module from
// it, marking the modules taken so that the leftovers can be reported. The hooks must be installed
// before the load, because bind keeps its mark in the data they attach to a module.
// lc_release_binding later drops the module records from the inputs and sets the count back for
// another run.
int lc_bound_files = 0;

namespace {

void* module_data(EE_LOADMOD*) { return lc_new_module_data(); }
void* chip_data() { return lc_new_chip_data(); }
void* cluster_data() { return lc_new_cluster_data(); }

LcModuleData* data_of(const EE_LOADMOD* lm) { return static_cast<LcModuleData*>(eel_lm_user(lm)); }

void open_map_file() {
  if (!lc.map_file) return;
  lc.map_name = strip_extension(lc.output_name) + ".map";
  lc.map_stream = std::fopen(lc.map_name.c_str(), "w");
  if (!lc.map_stream) {
    report(lcm::W101, lc.map_name.c_str());
    // A map that cannot be opened costs a warning, not the run. Clearing the flag stops the later
    // map steps, which test it.
    lc.map_file = false;
    lc.map_name.clear();
  }
}

void bind(LcInputFile* file) {
  ++lc_bound_files;
  EE_LOADMOD* lm = eel_find_lm(file->name);
  // A second input with the same name finds its module already taken and gets a new one, so the
  // two do not share section lists.
  if (!lm || (data_of(lm) && (data_of(lm)->word & LC_LM_BOUND))) {
    lm = eel_make_lm(file->name, 1);
    if (!lm) report(lcm::F411);
  }
  if (LcModuleData* d = data_of(lm)) d->word |= LC_LM_BOUND;
  file->load_module = lm;
  MUFOM* module = i3e_mufom_alloc();
  if (!module) report(lcm::F411);
  // The module record carries the start label as its name; lc_assign_labels looks the start symbol
  // up by it.
  const char* start = eel_lm_start(lm);
  module->name = i3e_strdup(start ? start : "");
  if (!module->name) report(lcm::F411);
  file->module = module;
  if (lc.debug_mark == LC_MARK_WAITING && file == lc.last_input) {
    file->flags |= LC_DEBUG_MARK;
    lc.debug_mark = LC_MARK_DONE;
  }
}

}  // namespace

void read_description() {
  std::string name = lc.description_named ? lc.description_name : "251";
  eel_set_lm_hooks(module_data, nullptr);
  eel_set_chip_hooks(chip_data, nullptr);
  eel_set_layout_hooks(cluster_data, nullptr);
  // Comparing counts separates errors of this load from those reported earlier.
  int errors_before = lc.error_count;
  switch (eel_load_description(name.c_str(), lc_description_message, nullptr)) {
    case 0: break;
    case 1:
      // Warnings alone let the run go on; errors were counted as E264.
      if (lc.error_count != errors_before) exit_locator();
      break;
    case 2: report(lcm::F401, eel_dsc_file_name()); break;
    default: report(lcm::F411); break;
  }

  open_map_file();
  for (LcInputFile* f = lc.first_input; f; f = f->next)
    if (f->kind == LC_KIND_OBJECT) bind(f);
  for (EE_LOADMOD* lm = eel_first_lm(); lm; lm = eel_next_lm(lm))
    if (!(data_of(lm) && (data_of(lm)->word & LC_LM_BOUND))) report(lcm::W140, eel_lm_name(lm));
  if (lc_bound_files == 0) {
    report(lcm::W113);
    exit_locator();
  }
}

void lc_release_binding() {
  for (LcInputFile* f = lc.first_input; f; f = f->next) {
    if (MUFOM* m = static_cast<MUFOM*>(f->module)) {
      i3e_str_free(m->name);
      m->name = nullptr;
    }
    f->module = nullptr;
  }
  lc_bound_files = 0;
}
