// @(#)eel_place.cc	1.1
// Section placement: fitting an address mode's map list into a cluster,
// the searches among the description's sections by name and by attributes,
// and the relaxing of attributes when nothing fits.
#include "objlib/eel_place.h"

#include <cstring>

#include "objlib/eel_load.h"
#include "objlib/eel_map.h"
#include "objlib/eel_records.h"

namespace {

// The one working record of all searches. A caller fills it from a template or through
// reset_scratch, then fit adds the translations; the next attempt overwrites it, so a result that
// points here must be copied by keep_scratch before another placement starts.
EE_SECTION scratch;
// Nesting level of eel_place_section. Retries with relaxed attributes run deeper than 1 and hand
// back the scratch as it is; only the outermost call turns it into a record.
int depth = 0;

uint64_t val(const I3E_NUM& n) { return i3e_num_value(&n); }

// Both sides are compared as 16 bits, so an id of -1 matches a stored 0xffff.
bool contains(const uint16_t* ids, int n, int id) {
  for (int i = 0; i < n; ++i)
    if (ids[i] == uint16_t(id)) return true;
  return false;
}

bool contains(const int16_t* ids, int n, int id) {
  for (int i = 0; i < n; ++i)
    if (ids[i] == int16_t(id)) return true;
  return false;
}

// A one-element number list from the string pool, which has no release for single items; it lasts
// until the model is freed. Null when the pool gives nothing, and callers then set the count to 0.
uint16_t* single(int id) {
  auto* ids = static_cast<uint16_t*>(eel_var_pool(sizeof(uint16_t)));
  if (ids) *ids = uint16_t(id);
  return ids;
}

// Only an equal start counts; an entry that merely contains the address is not a match.
const EE_MAP* same_start(const EE_MAP* list, const EE_MAP* e) {
  for (; list; list = list->map_next)
    if (val(list->map_saddr) == val(e->map_saddr)) return list;
  return nullptr;
}

// Tries each entry of an address mode's map list: its chain must pass
// through an entry of the cluster's memory (at the address, when given)
// and end in the same chips as that entry.
EE_SECTION* fit(const EE_MAP* list, const I3E_NUM* addr, const EE_LAYOUT* cluster) {
  const EE_MAP* memory = eel_layout_memory(cluster);
  for (const EE_MAP* top = list; top; top = top->map_next) {
    const EE_MAP* remembered = nullptr;
    const EE_MAP* e = top;
    bool stopped = false;
    for (; e; e = e->map_chain) {
      if (e->map_okind == EE_MAP_SPACE) {
        if (addr && (val(top->map_saddr) > val(*addr) || val(e->map_saddr) + val(e->map_len) <= val(*addr))) {
          stopped = true;
          break;
        }
        // Each entry into a space met on the way down must have its partner in the cluster's
        // memory. The lowest one wins: it sets both remembered and the first translation.
        remembered = same_start(memory, e);
        if (!remembered) {
          stopped = true;
          break;
        }
        eel_xlate_from_map(&scratch.sec_x0, e);
      }
      if (e->map_dknd == EE_MAP_SPACE) scratch.sec_space = e->map_dst.space;
      if (e->map_dknd == EE_MAP_CHIPS) break;
    }
    // Also drops a chain that ended before reaching chips, or that never passed through a space.
    if (stopped || !e || !remembered) continue;
    // Written before the chips are compared, so a failed fit can leave the scratch half changed.
    // Callers set it up afresh before each attempt.
    scratch.sec_block = const_cast<EE_MAP*>(top);
    if (eel_map_chips(eel_map_last(remembered)) != e->map_dst.chips) continue;
    eel_xlate_from_map(&scratch.sec_x1, top);
    scratch.sec_map = const_cast<EE_MAP*>(remembered);
    scratch.sec_sshift = int16_t(eel_mau_shift(top->map_smau));
    scratch.sec_dshift = int16_t(eel_mau_shift(top->map_dmau));
    return &scratch;
  }
  return nullptr;
}

const char* cluster_name(const EE_SECTION* s) {
  return s->sec_segm && s->sec_segm->lay_name ? s->sec_segm->lay_name : "";
}

// Returns the description's own record, updated in place, not a copy. Sections are tried in list
// order, and one that does not fit only causes a message before the search goes on.
EE_SECTION* by_name(const char* name, int number, int attrs) {
  for (EE_SECTION* s = eel_model.sections; s; s = s->sec_next) {
    // A section sharing a 0x3000 bit with the request is taken whatever its name, even without
    // one.
    bool area = (s->sec_attr & attrs & 0x3000) != 0;
    if (!s->sec_name && !area) continue;
    // Bit 0x100 must be set in both or in neither.
    if ((s->sec_attr ^ attrs) & 0x100) continue;
    if (!area && (!name || std::strcmp(s->sec_name, name) != 0)) continue;
    if (s->sec_namodes) {
      if (!contains(s->sec_amodes, s->sec_namodes, number)) continue;
    } else {
      // A section without address modes takes on the first number that asks for it, and keeps it
      // even if the fit below fails; later requests with another number then pass it by.
      s->sec_amodes = single(number);
      s->sec_namodes = s->sec_amodes ? 1 : 0;
    }
    EE_AMODE* a = eel_find_amode(number);
    if (!a) {
      eel_report_error("Section '%s' cannot be located in segment '%s'", name ? name : "", cluster_name(s));
      continue;
    }
    scratch = *s;
    // With attrs 0x0002, added 0x0010 and kept 0xffff this gives 0x0012; a kept mask of 0xfffd
    // would leave 0x0010.
    scratch.sec_attr = uint16_t((attrs | s->sec_added) & s->sec_kept);
    scratch.sec_amode = a;
    if (fit(a->am_maps, nullptr, s->sec_segm)) {
      *s = scratch;
      return s;
    }
    eel_report_warning("Section '%s' cannot be located in segment '%s' due to an addressing mode conflict",
                       name ? name : "", cluster_name(s));
  }
  return nullptr;
}

// Looks for an unnamed template and leaves it unchanged: the answer is in the scratch. The first
// round wants the number in the template's list, the second drops that condition.
EE_SECTION* by_attributes(int number, int attrs, bool second) {
  EE_AMODE* a = eel_find_amode(number);
  if (!a) return nullptr;
  for (EE_SECTION* s = eel_model.sections; s; s = s->sec_next) {
    if (s->sec_name || (s->sec_flags & (EE_SEC_COPY | EE_SEC_PLACED))) continue;
    // The request must have every bit the template has, and none outside the allowed mask. A
    // template with 0x0002 serves 0x0012 but not 0x0001.
    if ((s->sec_attr & attrs) != s->sec_attr || (attrs & ~s->sec_allowed)) continue;
    if (!second && !(s->sec_namodes && contains(s->sec_amodes, s->sec_namodes, number))) continue;
    scratch = *s;
    // Here the link names the template itself, which tells keep_scratch where to insert the new
    // record.
    scratch.sec_next = s;
    if (!scratch.sec_namodes) {
      scratch.sec_amodes = single(number);
      scratch.sec_namodes = scratch.sec_amodes ? 1 : 0;
    }
    scratch.sec_attr = uint16_t((attrs | s->sec_added) & s->sec_kept);
    scratch.sec_amode = a;
    if (fit(a->am_maps, nullptr, s->sec_segm)) return &scratch;
  }
  return nullptr;
}

// Starts a record without a template: the link stays null, so keep_scratch puts it at the head of
// the list.
void reset_scratch(EE_LAYOUT* cluster, EE_AMODE* a) {
  scratch = EE_SECTION{};
  scratch.sec_prio = 0x7fff;
  scratch.sec_allowed = scratch.sec_kept = 0xffff;
  scratch.sec_addr = scratch.sec_len = I3E_NUM{0x80, {}};
  scratch.sec_segm = cluster;
  scratch.sec_amode = a;
}

// The attributes to try next when nothing fits, or -1.
int relax(int attrs) {
  // One step per call, and the caller recurses until -1. 0x0050 goes to 0x0010, then 0x0002, then
  // 0x0001, and then gives up. The steps to 0x0002 and 0x0001 replace the whole word, so bits such
  // as 0x100 go too.
  if ((attrs & 0x20) && eel_lm_total_pids() == 1) return attrs & ~0x20;
  if (attrs & 0x7000) return attrs & ~0x7000;
  if (attrs & 0x80) return attrs & ~0x80;
  if (attrs & 0x08) return attrs & ~0x08;
  if (attrs & 0x40) return attrs & ~0x40;
  if ((attrs & 0x10) && !(attrs & 0x01)) return 0x0002;
  if (((attrs & 0x10) && (attrs & 0x01)) || (attrs & 0x02)) return 0x0001;
  return -1;
}

// A record of its own for what the scratch holds.
EE_SECTION* keep_scratch() {
  EE_SECTION* s = eel_new_section();
  if (!s) return nullptr;
  // The new record's user data must outlive the copy from the scratch, which would overwrite it.
  void* user = s->sec_user;
  *s = scratch;
  s->sec_user = user;
  // The copy flag keeps by_attributes from using this record as a template later.
  s->sec_flags = uint8_t((s->sec_flags | EE_SEC_COPY) & ~EE_SEC_FLAG2);
  EE_SECTION* tmpl = scratch.sec_next;
  if (tmpl) {
    s->sec_next = tmpl->sec_next;
    tmpl->sec_next = s;
  } else {
    s->sec_next = eel_model.sections;
    eel_model.sections = s;
  }
  return s;
}

}  // namespace

EE_SECTION* eel_place_section(const char* name, int number, int attrs, const I3E_NUM* addr) {
  ++depth;
  attrs &= 0xffff;
  EE_SECTION* result = nullptr;
  // With an address the description's sections are not searched; the request goes straight to the
  // clusters.
  if (!addr) {
    result = by_name(name, number, attrs);
    if (!result) result = by_attributes(number, attrs, false);
    if (!result) result = by_attributes(number, attrs, true);
    if (result) attrs = result->sec_attr;
  }
  // Pass 0 takes only clusters that list the address mode, pass 1 the others as well. Without an
  // address the cluster's attributes must equal the request exactly.
  for (int pass = 0; !result && pass < 2; ++pass) {
    for (EE_AMODE* a = eel_model.amodes; a && !result; a = a->am_next) {
      if (a->am_id != int16_t(number)) continue;
      for (EE_LAYOUT* l = eel_model.layouts; l && !result; l = l->lay_next) {
        if (l->lay_kind != 0) continue;
        if (!addr && l->lay_attr != attrs) continue;
        if (pass == 0 && !contains(l->lay_amodes, l->lay_namodes, number)) continue;
        reset_scratch(l, a);
        if (fit(a->am_maps, addr, l)) {
          scratch.sec_amodes = single(number);
          scratch.sec_namodes = scratch.sec_amodes ? 1 : 0;
          scratch.sec_attr = uint16_t(attrs);
          result = &scratch;
        }
      }
    }
  }
  if (!result) {
    int relaxed = relax(attrs);
    // The retry repeats the whole search, by name included, with the weaker attributes.
    if (relaxed >= 0) result = eel_place_section(name, number, relaxed, addr);
  }
  if (depth == 1 && result == &scratch) result = keep_scratch();
  if (result && addr && name) result->sec_name = eel_strdup(name);
  --depth;
  // Tests the attributes the section ended up with, so a 0x40 lost in relaxing brings no
  // companion. For 0x00c8 the companion asks for 0x0088 | 0x0102 = 0x018a; the mask 0xaa drops
  // 0x40, so that request does not ask for a companion in turn. Depth is 0 again here, which lets
  // the nested call keep its own scratch.
  if (depth == 0 && result && (result->sec_attr & 0x40)) {
    int a = result->sec_attr;
    result->sec_companion = eel_place_section(name, 0, (a & 0xff00) | (a & 0xaa) | 0x0102, nullptr);
  }
  return result;
}

// Fits a section against each of its address modes, or mode 0 when it lists none. The result
// counts the modes that exist, not those that fitted; when several fit, the last one stays in the
// record.
int eel_refit_section(EE_SECTION* s) {
  if (!s->sec_namodes) {
    s->sec_amodes = single(0);
    s->sec_namodes = s->sec_amodes ? 1 : 0;
  }
  int tried = 0;
  for (int i = 0; i < s->sec_namodes; ++i) {
    EE_AMODE* a = eel_find_amode(int16_t(s->sec_amodes[i]));
    if (!a) continue;
    ++tried;
    scratch = *s;
    scratch.sec_attr = uint16_t(s->sec_kept & (s->sec_attr | s->sec_added));
    scratch.sec_amode = a;
    if (fit(a->am_maps, nullptr, s->sec_segm)) *s = scratch;
  }
  return tried;
}
