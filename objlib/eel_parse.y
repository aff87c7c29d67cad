/* @(#)eel_parse.y	1.1
 * The description language's grammar: the hardware part (address modes,
 * logical spaces, physical buses, chips, their maps, the register-file
 * name) and the software part (layouts with spaces, blocks, clusters and
 * sections; load modules). It records what is written; names are resolved
 * and maps flattened afterwards (eel_resolve.cc). Missing punctuation is
 * reported as inserted; other errors come from the error alternatives.
 */
%define api.prefix {eel_yy}
%define parse.error simple

%code requires {
#include "objlib/eel_records.h"
}

%code {
#include <cctype>
#include <cstdio>
#include <cstring>

#include "objlib/eel_lex.h"
#include "objlib/eel_load.h"
#include "objlib/eel_map.h"

// A bounded parser: no stack grows beyond 150 entries.
#define YYMAXDEPTH 150
#define YYINITDEPTH 150
#define YYSTACK_USE_ALLOCA 0

static int eel_yylex();
static void eel_yyerror(const char*) {}

namespace {

// The context of a body being read.
enum { CTX_NONE = 0, CTX_AMODE = 1, CTX_SPACE = 2, CTX_CHIPS = 4, CTX_BUS = 7 };
int ctx = CTX_NONE;

EE_AMODE* t_amode;
EE_SPACE* t_space;
EE_BUS* t_bus;
EE_CHIP* t_chip;
EE_MAP* cur_map;
EE_LOADMOD* cur_lm;
EE_SECTION* cur_sec;
EE_LAYOUT* cur_cluster;
EE_SECTION* specials;  // cluster-wide settings of the cluster being read
char* lay_space;
char* block_name;
bool space_first, block_first;
EE_CELL* sec_amodes;  // address modes of an "amode ... {" body
EE_LAYOUT* layout_tail;
EE_SECTION* section_tail;
EE_LOADMOD* lm_tail;
EE_CHIP* chip_tail;
bool res_length, res_label, res_address;
// Set when the parser throws a token away after an error: the error
// alternative that the parser then takes again stays quiet, as a parser
// that retries in the same state would not have taken it.
bool discarded;

bool quiet() {
  bool q = discarded;
  discarded = false;
  return q;
}

void inserted(char c) {
  if (!quiet()) eel_report_error("Inserted '%c' at line %d", c, eel_dsc_prev_line());
}

// The message for an unexpected token; layout parts call a word an
// identifier.
void unexpected(int token, bool layout) {
  if (quiet()) return;
  if (token >= 33 && token <= 127)
    eel_report_error("Illegal character '%c' at line %d", token, eel_dsc_line());
  else if (layout && (token == EEL_T_IDENT || token == EEL_T_NUMBER))
    eel_report_error("Unknown identifier '%s' at line %d", eel_dsc_text(), eel_dsc_line());
  else
    eel_report_error("Unknown keyword '%s' at line %d", eel_dsc_text(), eel_dsc_line());
}

I3E_NUM* number(uint64_t v) {
  auto* n = static_cast<I3E_NUM*>(eel_var_pool(sizeof(I3E_NUM)));
  if (!n) throw eel_abandon{3};
  return i3e_u64_to_num(v, n);
}

I3E_NUM* bad_value(const char* text) {
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    eel_report_error("Illegal hex value '%s' at line %d", text, eel_dsc_line());
  else if (text[0] == '0')
    eel_report_error("Illegal octal value '%s' at line %d", text, eel_dsc_line());
  else
    eel_report_error("Illegal value '%s' at line %d", text, eel_dsc_line());
  return number(0);
}

I3E_NUM* missing_value(int token) {
  if (!quiet()) {
    if (token > 0 && token < 256)
      eel_report_error("Missing value at line %d", eel_dsc_line());
    else
      eel_report_error("Illegal value '%s' at line %d", eel_dsc_text(), eel_dsc_line());
  }
  return number(0);
}

char* decimal(const I3E_NUM* n) {
  char text[24];
  std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(i3e_num_value(n)));
  return eel_strdup(text);
}

bool power_of_two(uint64_t v) { return v != 0 && (v & (v - 1)) == 0; }

EE_CELL* cell(void* value) {
  EE_CELL* c = eel_new_cell();
  c->value = value;
  return c;
}

// The parser grows a list one cell at a time: the end of the list last
// grown through each link is remembered, so that a list of many names is
// not walked again for every one. Cells live until the load ends.
struct ListEnd {
  EE_CELL* list;
  EE_CELL* tail;
};
ListEnd list_end[2];  // through next, through link2

EE_CELL* append(EE_CELL* list, EE_CELL* c, EE_CELL* EE_CELL::*link = &EE_CELL::next) {
  if (!list) return c;
  ListEnd& end = list_end[link == &EE_CELL::next ? 0 : 1];
  EE_CELL* p = end.list == list ? end.tail : list;
  while (p->*link) p = p->*link;
  p->*link = c;
  end = {list, c};
  return list;
}

uint16_t mau_value(const I3E_NUM* v) {
  uint64_t n = i3e_num_value(v);
  if (!power_of_two(n) || n > 0x8000) {
    eel_report_error("Mau size must be a power of 2 at line %d", eel_dsc_line());
    return 8;
  }
  return uint16_t(n);
}

void set_mau(const I3E_NUM* v) {
  uint16_t m = mau_value(v);
  if (ctx == CTX_AMODE && t_amode) t_amode->am_mau = m;
  if (ctx == CTX_SPACE && t_space) t_space->sp_mau = m;
  if (ctx == CTX_BUS && t_bus) t_bus->bus_mau = m;
}

// Attribute letters as the sections take them: lower case, 'r' as 'R'.
char* letters(const char* text) {
  char* s = eel_strdup(text);
  for (char* p = s; *p; ++p) {
    *p = char(std::tolower(static_cast<unsigned char>(*p)));
    if (*p == 'r') *p = 'R';
  }
  return s;
}

constexpr const char* kSecLetters = "-Rpswxgbif";
constexpr const char* kClusterLetters = "Rpswxgbif";
constexpr const char* kAreaLetters = "-Rpswxgbif0123456789";

// The attribute letters once with their messages, for further uses silently.
uint16_t bits(uint16_t* number, uint16_t initial, const char* text, const char* allowed, bool report) {
  return eel_dsc_attr_bits_as(number, initial, text, allowed, report);
}

void amode_attribute(const char* text) {
  if (!t_amode) return;
  for (const char* p = text; *p; ++p) {
    if (std::isdigit(static_cast<unsigned char>(*p))) continue;
    if (*p == 'Y') {
      int id = 0;
      while (std::isdigit(static_cast<unsigned char>(p[1]))) id = (id * 10 + (*++p - '0')) & 0xffff;
      t_amode->am_id = int16_t(id);
      continue;
    }
    eel_report_error("Unknown attribute <%c> at line %d", *p, eel_dsc_line());
  }
}

void chip_attribute(const char* text) {
  if (!t_chip) return;
  for (const char* p = text; *p; ++p) {
    int c = std::tolower(static_cast<unsigned char>(*p));
    if (c == 'w')
      t_chip->ch_attr |= EE_CHIP_WRITE;
    else if (c == 'r')
      t_chip->ch_attr |= EE_CHIP_READ;
    else if (c == 's')
      t_chip->ch_attr |= EE_CHIP_SPECIAL;
    else if (!std::isdigit(c))
      eel_report_error("Unknown attribute <%c> at line %d", *p, eel_dsc_line());
  }
  if ((t_chip->ch_attr & (EE_CHIP_WRITE | EE_CHIP_READ)) == (EE_CHIP_WRITE | EE_CHIP_READ)) {
    eel_report_error("Conflicting attributes RW at line %d", eel_dsc_line());
    t_chip->ch_attr &= uint16_t(~EE_CHIP_READ);
  }
}

// Hardware definitions: a template filled by the body, then one record
// per name of the list.
void begin(int c) {
  ctx = c;
  if (c == CTX_AMODE) t_amode = eel_new_amode();
  if (c == CTX_SPACE) t_space = eel_new_space();
  if (c == CTX_BUS) t_bus = eel_new_bus();
  if (c == CTX_CHIPS) t_chip = eel_new_chip();
}

void end_amodes(EE_CELL* names) {
  if (!t_amode) return;
  for (EE_CELL* n = names; n; n = n->next) {
    EE_AMODE* a = eel_new_amode();
    a->am_name = static_cast<char*>(n->value);
    a->am_id = t_amode->am_id;
    a->am_mau = t_amode->am_mau;
    a->am_maps = eel_copy_maps(t_amode->am_maps);
    EE_AMODE** p = &eel_model.amodes;
    while (*p && std::strcmp((*p)->am_name, a->am_name) <= 0) p = &(*p)->am_next;
    a->am_next = *p;
    *p = a;
  }
  for (EE_MAP *m = t_amode->am_maps, *next; m; m = next) {
    next = m->map_next;
    eel_free_map(m);
  }
  eel_free_amode(t_amode);
  t_amode = nullptr;
  ctx = CTX_NONE;
}

void end_spaces(EE_CELL* names) {
  if (!t_space) return;
  for (EE_CELL* n = names; n; n = n->next) {
    const char* name = static_cast<char*>(n->value);
    EE_SPACE** p = &eel_model.spaces;
    while (*p && std::strcmp((*p)->sp_name, name) < 0) p = &(*p)->sp_next;
    if (*p && std::strcmp((*p)->sp_name, name) == 0) {
      (*p)->sp_maps = eel_merge_maps((*p)->sp_maps, eel_copy_maps(t_space->sp_maps));
      continue;
    }
    EE_SPACE* s = eel_new_space();
    s->sp_name = static_cast<char*>(n->value);
    s->sp_mau = t_space->sp_mau;
    s->sp_page = t_space->sp_page;
    s->sp_maps = eel_copy_maps(t_space->sp_maps);
    s->sp_next = *p;
    *p = s;
  }
  eel_free_space(t_space);
  t_space = nullptr;
  ctx = CTX_NONE;
}

void end_buses(EE_CELL* names) {
  if (!t_bus) return;
  for (EE_CELL* n = names; n; n = n->next) {
    const char* name = static_cast<char*>(n->value);
    EE_BUS** p = &eel_model.buses;
    while (*p && std::strcmp((*p)->bus_name, name) < 0) p = &(*p)->bus_next;
    if (*p && std::strcmp((*p)->bus_name, name) == 0) {
      (*p)->bus_maps = eel_merge_maps((*p)->bus_maps, eel_copy_maps(t_bus->bus_maps));
      (*p)->bus_mems = eel_merge_mems((*p)->bus_mems, eel_copy_mems(t_bus->bus_mems));
      continue;
    }
    EE_BUS* b = eel_new_bus();
    b->bus_name = static_cast<char*>(n->value);
    b->bus_mau = t_bus->bus_mau;
    b->bus_maps = eel_copy_maps(t_bus->bus_maps);
    b->bus_mems = eel_copy_mems(t_bus->bus_mems);
    b->bus_next = *p;
    *p = b;
  }
  eel_free_bus(t_bus);
  t_bus = nullptr;
  ctx = CTX_NONE;
}

void add_chip(EE_CHIP* c) {
  if (chip_tail)
    chip_tail->ch_next = c;
  else
    eel_model.chips = c;
  chip_tail = c;
}

// The simulator's linear space holds 16 MB: a chip cannot be larger.
constexpr uint64_t kLinearBits = uint64_t(16) << 20 << 3;

// A size beyond 32 bits stays too large rather than wrapping to a small one.
uint32_t chip_size(const I3E_NUM* v) {
  uint64_t n = i3e_num_value(v);
  return n > UINT32_MAX ? UINT32_MAX : uint32_t(n);
}

void end_chips(EE_CELL* names) {
  if (!t_chip) return;
  if (uint64_t(t_chip->ch_size) * t_chip->ch_width > kLinearBits) {
    eel_report_error("Chip size exceeds the 16M linear space at line %d", eel_dsc_line());
    t_chip->ch_size = uint32_t(kLinearBits / t_chip->ch_width);
  }
  EE_CHIP* tmpl = t_chip;
  t_chip = nullptr;
  ctx = CTX_NONE;
  if (!names) {
    eel_free_chip(tmpl);
    return;
  }
  tmpl->ch_name = static_cast<char*>(names->value);
  add_chip(tmpl);
  for (EE_CELL* n = names->next; n; n = n->next) {
    EE_CHIP* c = eel_new_chip();
    void* user = c->ch_user;
    *c = *tmpl;
    c->ch_user = user;
    c->ch_next = nullptr;
    c->ch_name = static_cast<char*>(n->value);
    add_chip(c);
  }
}

EE_MAP** owner_maps() {
  if (ctx == CTX_AMODE && t_amode) return &t_amode->am_maps;
  if (ctx == CTX_SPACE && t_space) return &t_space->sp_maps;
  if (ctx == CTX_BUS && t_bus) return &t_bus->bus_maps;
  return nullptr;
}

void end_map() {
  EE_MAP* m = cur_map;
  cur_map = nullptr;
  EE_MAP** p = owner_maps();
  if (!m || !p) return;
  while (*p && !i3e_num_gt(nullptr, &(*p)->map_saddr, &m->map_saddr)) p = &(*p)->map_next;
  m->map_next = *p;
  *p = m;
}

void end_mem() {
  EE_MAP* m = cur_map;
  cur_map = nullptr;
  if (!m || !t_bus) return;
  EE_MAP** p = &t_bus->bus_mems;
  while (*p) p = &(*p)->map_next;
  *p = m;
}

void map_page(const I3E_NUM* v) {
  if (ctx != CTX_SPACE) {
    eel_report_error("Page size only allowed in a space definition at line %d", eel_dsc_line());
    return;
  }
  if (!power_of_two(i3e_num_value(v))) {
    eel_report_error("Page size must be a power of 2 at line %d", eel_dsc_line());
    i3e_ulong_to_num(0x1000, &cur_map->map_daddr);
  } else {
    cur_map->map_daddr = *v;
  }
  cur_map->map_dknd = EE_MAP_SPACE_PAGE;
}

void map_dest(char* name, uint8_t kind) {
  cur_map->map_dst.name = name;
  if (kind == EE_MAP_BUS || cur_map->map_dknd == 0) cur_map->map_dknd = kind;
}

// Layout entries.
EE_LAYOUT* layout_entry(int kind) {
  EE_LAYOUT* l = eel_new_layout(kind);
  l->lay_line = eel_dsc_line();
  if (space_first) {
    l->lay_flags |= EE_LAY_SPACE;
    l->lay_space_name = lay_space;
    space_first = false;
  }
  if (block_first) {
    l->lay_flags |= EE_LAY_BLOCK;
    l->lay_block_name = block_name;
    block_first = false;
  }
  if (layout_tail)
    layout_tail->lay_next = l;
  else
    eel_model.layouts = l;
  layout_tail = l;
  return l;
}

void layout_value(EE_LAYOUT* l, const I3E_NUM* v) {
  if (v) l->lay_value = *v;
}

// Sections of a cluster body.
EE_SECTION* section(char* name) {
  EE_SECTION* s = eel_new_section();
  s->sec_name = name;
  s->sec_line = eel_dsc_line();
  s->sec_segm = cur_cluster;
  s->sec_cluster_name = cur_cluster ? cur_cluster->lay_name : nullptr;
  s->sec_space_name = lay_space;
  s->sec_amode_names = sec_amodes;
  return s;
}

void add_section(EE_SECTION* s) {
  if (!s) return;
  if (section_tail)
    section_tail->sec_next = s;
  else
    eel_model.sections = s;
  section_tail = s;
}

void section_letters(EE_SECTION* s, const char* text) {
  char* l = letters(text);
  s->sec_added |= bits(&s->sec_class, 0, l, kSecLetters, true);
  s->sec_kept &= bits(nullptr, 0xffff, l, kSecLetters, false);
}

EE_SECTION* special() {
  EE_SECTION* s = section(eel_strdup(" Special"));
  s->sec_next = specials;
  specials = s;
  return s;
}

void begin_cluster(char* name) {
  cur_cluster = layout_entry(0);
  cur_cluster->lay_name = name;
  specials = nullptr;
}

void end_cluster() {
  if (!cur_cluster) return;
  for (EE_SECTION* s = specials; s; s = s->sec_next) {
    cur_cluster->lay_attr |= s->sec_attr;
    if (s->sec_class > cur_cluster->lay_class) cur_cluster->lay_class = s->sec_class;
    for (EE_CELL* n = s->sec_amode_names; n; n = n->next)
      cur_cluster->lay_amode_names = append(cur_cluster->lay_amode_names, cell(n->value));
  }
  specials = nullptr;
  cur_cluster = nullptr;
}

void end_reserved() {
  if (!res_length) {
    i3e_ulong_to_num(0, &cur_sec->sec_len);
    cur_sec->sec_flags |= EE_SEC_FIXED8;
  }
  if (!res_label) {
    cur_sec->sec_flags |= EE_SEC_PLACED;
    if (res_address) cur_sec->sec_flags |= EE_SEC_RESERVED;
  }
  add_section(cur_sec);
}

void begin_lm(char* name) {
  cur_lm = eel_new_loadmod();
  cur_lm->lm_name = name;
  cur_lm->lm_line = eel_dsc_line();
  cur_lm->lm_npids = 1;
  cur_lm->lm_pids = new uint32_t[1]{1};
  if (lm_tail)
    lm_tail->lm_next = cur_lm;
  else
    eel_model.lms = cur_lm;
  lm_tail = cur_lm;
}

void lm_pids(EE_CELL* values) {
  if (!cur_lm) return;
  uint32_t n = 0;
  for (EE_CELL* c = values; c; c = c->next) ++n;
  // An empty list is the one process 1. The old array goes only once the
  // new one exists, so that a failed allocation leaves nothing dangling.
  auto* pids = new uint32_t[n ? n : 1]{1};
  n = 0;
  for (EE_CELL* c = values; c; c = c->next) pids[n++] = i3e_num_to_ulong(static_cast<I3E_NUM*>(c->value));
  delete[] cur_lm->lm_pids;
  cur_lm->lm_pids = pids;
  cur_lm->lm_npids = n ? n : 1;
}

}  // namespace
}

%union {
  char* str;
  I3E_NUM* num;
  EE_CELL* list;
}

%destructor { if (std::strcmp(yymsg, "Error: discarding") == 0) discarded = true; } <*> <>

%token T_ADDRESS 257 T_ALIGN 258 T_AMODE 259 T_ASSERT 260 T_ATTRIBUTE 261 T_BLOCK 262
%token T_BUS 263 T_CHIPS 264 T_COPY 265 T_CPU 266 T_DST 267 T_FIXED 268 T_GAP 269
%token T_HEAP 270 T_LABEL 271 T_LAYOUT 272 T_LENGTH 273 T_LOAD_MOD 274 T_MAP 275
%token T_MAU 276 T_MEM 277 T_MEMORY 278
%token <num> NUMBER 279
%token T_OTHERS 280 T_RESERVED 281 T_PAGE 282 T_POOL 284 T_PROCESS 286 T_REGSFR 287
%token T_SECTION 288 T_CLUSTER 289 T_SELECTION 290 T_SKIP 291 T_SIZE 292
%token T_SOFTWARE 293 T_SPACE 294 T_SRC 295 T_STACK 296 T_START 297
%token <str> IDENT 298
%token T_TABLE 299

%type <str> word name attribute_assign attribute_item
%type <num> value length
%type <list> name_list chip_series chip_group pid_list pid_values


%%

description: item | description item ;

item: memory_part
    | cpu_part
    | software_part
    | word
    | error { eel_report_error("Cannot synchronise any more line %d", eel_dsc_line()); YYABORT; }
    ;

word: IDENT
    | NUMBER { eel_report_error("Illegal identifier at line %d", eel_dsc_line()); $$ = eel_strdup("error"); }
    ;

cpu_part: T_CPU open hw_body
        | T_CPU IDENT { eel_dsc_include($2); } cpu_part
        ;
memory_part: T_MEMORY open hw_body
           | T_MEMORY IDENT { eel_dsc_include($2); } memory_part
           ;
hw_body: hw_entries '}' | '}' ;
hw_entries: hw_entry | hw_entries hw_entry ;
hw_entry: amode_def | space_def | bus_def | chips_def | regsfr_def
        | error { unexpected(yychar, false); }
        ;

amode_def: T_AMODE name_list open { begin(CTX_AMODE); } amode_items '}' { end_amodes($2); } ;
amode_items: amode_item | amode_items amode_item ;
amode_item: mau_item | attribute_item { amode_attribute($1); } | map_def ;

space_def: T_SPACE name_list open { begin(CTX_SPACE); } space_items '}' { end_spaces($2); } ;
space_items: space_item | space_items space_item ;
space_item: mau_item | map_def ;

bus_def: T_BUS name_list open { begin(CTX_BUS); } bus_items '}' { end_buses($2); } ;
bus_items: bus_item | bus_items bus_item ;
bus_item: mau_item | mem_def | map_def ;

chips_def: T_CHIPS name_list { begin(CTX_CHIPS); } chip_items end { end_chips($2); } ;
chip_items: chip_item | chip_items chip_item ;
chip_item: T_MAU equals value { if (t_chip) t_chip->ch_width = mau_value($3); }
         | attribute_assign { chip_attribute($1); }
         | T_SIZE equals value { if (t_chip) t_chip->ch_size = chip_size($3); }
         ;

regsfr_def: T_REGSFR IDENT { eel_set_reg_file_name($2); } ;

mau_item: T_MAU value end { set_mau($2); } ;

attribute_item: T_ATTRIBUTE IDENT end { $$ = $2; }
              | T_ATTRIBUTE NUMBER end { $$ = decimal($2); }
              ;
attribute_assign: T_ATTRIBUTE equals IDENT { $$ = $3; }
                | T_ATTRIBUTE equals NUMBER { $$ = decimal($3); }
                ;

map_def: T_MAP { cur_map = eel_new_map(); cur_map->map_line = eel_dsc_line(); } map_fields end { end_map(); } ;
map_fields: map_field | map_fields map_field ;
map_field: T_SRC equals value { cur_map->map_saddr = *$3; }
         | T_SIZE equals value { cur_map->map_len = *$3; }
         | T_DST equals NUMBER { cur_map->map_daddr = *$3; }
         | T_DST equals name { i3e_ulong_to_num(0, &cur_map->map_daddr); }
         | T_LABEL equals name { cur_map->map_name = $3; }
         | T_ALIGN equals value { cur_map->map_daddr = *$3; cur_map->map_dknd = EE_MAP_AMODE_ALIGN; }
         | T_PAGE equals value { map_page($3); }
         | T_AMODE equals name { map_dest($3, EE_MAP_AMODE); }
         | T_SPACE equals name { map_dest($3, EE_MAP_SPACE); }
         | T_BUS equals name { map_dest($3, EE_MAP_BUS); }
         ;

mem_def: T_MEM { cur_map = eel_new_map(); cur_map->map_dknd = EE_MAP_CHIPS; cur_map->map_line = eel_dsc_line(); }
         mem_fields end { end_mem(); } ;
mem_fields: mem_field | mem_fields mem_field ;
mem_field: T_ADDRESS equals value { cur_map->map_saddr = *$3; }
         | T_CHIPS equals chip_series { cur_map->map_dst.list = $3; }
         ;
chip_series: chip_group { $$ = cell(nullptr); $$->link2 = $1; }
           | chip_series ',' chip_group { EE_CELL* g = cell(nullptr); g->link2 = $3; $$ = append($1, g); }
           ;
chip_group: IDENT { $$ = cell($1); }
          | chip_group '|' IDENT { $$ = append($1, cell($3), &EE_CELL::link2); }
          ;

name_list: name { $$ = cell($1); }
         | name_list comma name { $$ = append($1, cell($3)); }
         ;
name: IDENT ;

value: NUMBER
     | IDENT { $$ = bad_value($1); }
     | error { $$ = missing_value(yychar); }
     ;


software_part: T_SOFTWARE open sw_body
             | T_SOFTWARE IDENT { eel_dsc_include($2); } software_part
             ;
sw_body: sw_entries close | '}' ;
sw_entries: sw_entry | sw_entries sw_entry ;
sw_entry: layout_part | load_mod_def | error { unexpected(yychar, false); } ;

load_mod_def: lm_head lm_items end { cur_lm = nullptr; } ;
lm_head: T_LOAD_MOD { begin_lm(nullptr); }
       | T_LOAD_MOD word { begin_lm($2); }
       ;
lm_items: %empty | lm_items lm_item ;
lm_item: T_START { eel_dsc_no_keywords(); } start_equals name { if (cur_lm) cur_lm->lm_start = $4; }
       | T_PROCESS equals pid_list { lm_pids($3); }
       | IDENT { eel_report_error("Unknown keyword '%s' at line %d", $1, eel_dsc_line()); }
       | error { unexpected(yychar, false); }
       ;
start_equals: '=' { eel_dsc_no_keywords(); } | %empty { inserted('='); } ;
pid_list: %empty { $$ = nullptr; } | pid_values ;
pid_values: value { $$ = cell($1); }
          | pid_values ',' value { $$ = append($1, cell($3)); }
          ;

layout_part: T_LAYOUT open layout_body
           | T_LAYOUT IDENT { eel_dsc_include($2); } layout_part
           ;
layout_body: layout_spaces close | '}' ;
layout_spaces: layout_space_item | layout_spaces layout_space_item ;
layout_space_item: layout_space | error { unexpected(yychar, true); } ;
layout_space: T_SPACE name { lay_space = $2; space_first = true; } open blocks close { lay_space = nullptr; space_first = false; } ;
blocks: block_item | blocks block_item ;
block_item: block | error { unexpected(yychar, true); } ;
block: T_BLOCK name { block_name = $2; block_first = true; } open block_entries close { block_first = false; } ;
block_entries: block_entry_item | block_entries block_entry_item ;
block_entry_item: block_entry | error { unexpected(yychar, true); } ;
block_entry: T_CLUSTER name '{' { begin_cluster($2); } cluster_items close { end_cluster(); }
           | T_CLUSTER name_list end {
               for (EE_CELL* n = $2; n; n = n->next) layout_entry(0)->lay_name = static_cast<char*>(n->value);
             }
           | T_GAP end { layout_entry(1); }
           | T_GAP NUMBER end { layout_value(layout_entry(1), $2); }
           | T_FIXED T_ADDRESS equals NUMBER end { layout_value(layout_entry(2), $4); }
           | T_RESERVED length end { layout_value(layout_entry(3), $2); }
           | T_RESERVED end { layout_entry(3); }
           | T_POOL length end { layout_value(layout_entry(6), $2); }
           | T_POOL end { layout_entry(6); }
           | T_LABEL name end { layout_entry(4)->lay_name = $2; }
           | T_SKIP end { layout_entry(5); }
           ;
length: T_LENGTH equals NUMBER { $$ = $3; } ;

cluster_items: cluster_item | cluster_items cluster_item ;
cluster_item: T_AMODE name_list open { sec_amodes = $2; } section_entries '}' { sec_amodes = nullptr; }
            | T_AMODE name_list end { special()->sec_amode_names = $2; }
            | section_entry
            ;
section_entries: section_item | section_entries section_item ;
section_item: section_entry | error { unexpected(yychar, true); } ;

section_entry: T_SECTION target section_attrs end { add_section(cur_sec); }
             | T_COPY target attribute_assign end {
                 char* l = letters($3);
                 cur_sec->sec_added = bits(&cur_sec->sec_class, 0, l, kSecLetters, true);
                 cur_sec->sec_kept = bits(nullptr, 0, l, kSecLetters, false);
                 cur_sec->sec_attr |= 0x100;
                 add_section(cur_sec);
               }
             | T_COPY target end { cur_sec->sec_attr |= 0x100; add_section(cur_sec); }
             | T_COPY end { cur_sec = section(nullptr); cur_sec->sec_attr = 0x100; add_section(cur_sec); }
             | T_FIXED T_ADDRESS equals NUMBER end {
                 cur_sec = section(nullptr);
                 cur_sec->sec_addr = *$4;
                 cur_sec->sec_attr = 0x81;
                 cur_sec->sec_flags = EE_SEC_PLACED | EE_SEC_FIXED;
                 add_section(cur_sec);
               }
             | T_GAP end {
                 cur_sec = section(nullptr);
                 cur_sec->sec_attr = 2;
                 cur_sec->sec_flags = EE_SEC_PLACED | EE_SEC_FIXED8 | EE_SEC_GAP;
                 add_section(cur_sec);
               }
             | T_RESERVED {
                 cur_sec = section(nullptr);
                 cur_sec->sec_attr = 0x4081;
                 res_length = res_label = res_address = false;
               } reserved_attrs end { end_reserved(); }
             | T_STACK { cur_sec = section(nullptr); cur_sec->sec_attr = 0x1081; res_length = false; }
               area_attrs end {
                 if (!res_length) cur_sec->sec_flags |= EE_SEC_FIXED8;
                 add_section(cur_sec);
               }
             | T_HEAP { cur_sec = section(nullptr); cur_sec->sec_attr = 0x2081; res_length = false; }
               area_attrs end {
                 if (!res_length) cur_sec->sec_flags |= EE_SEC_FIXED8;
                 add_section(cur_sec);
               }
             | T_TABLE attribute_assign end {
                 cur_sec = section(nullptr);
                 cur_sec->sec_attr = bits(&cur_sec->sec_class, 0x8081, letters($2), kSecLetters, true);
                 add_section(cur_sec);
               }
             | T_TABLE end { cur_sec = section(nullptr); cur_sec->sec_attr = 0x8081; add_section(cur_sec); }
             | T_OTHERS end
             | T_LABEL name end
             | T_ASSERT '(' condition ',' word ')' end
             | attribute_item {
                 EE_SECTION* s = special();
                 s->sec_attr = bits(&s->sec_class, 0, letters($1), kClusterLetters, true);
               }
             ;

target: name { cur_sec = section($1); }
      | T_SELECTION equals IDENT {
          cur_sec = section(nullptr);
          char* l = letters($3);
          cur_sec->sec_attr = bits(&cur_sec->sec_class, 0, l, kSecLetters, true);
          cur_sec->sec_allowed = bits(nullptr, 0xffff, l, kSecLetters, false);
        }
      ;
section_attrs: %empty | section_attrs section_attr ;
section_attr: attribute_assign { section_letters(cur_sec, $1); }
            | T_ADDRESS equals NUMBER { if (cur_sec->sec_addr.code == 0x80) cur_sec->sec_addr = *$3; }
            ;
reserved_attrs: %empty | reserved_attrs reserved_attr ;
reserved_attr: attribute_assign { cur_sec->sec_attr = bits(&cur_sec->sec_class, 0x4081, letters($1), kSecLetters, true); }
             | length { cur_sec->sec_len = *$1; res_length = true; }
             | T_LABEL equals name { cur_sec->sec_name = $3; res_label = true; }
             | T_ADDRESS equals NUMBER { cur_sec->sec_addr = *$3; res_address = true; }
             ;
area_attrs: %empty | area_attrs area_attr ;
area_attr: attribute_assign {
             cur_sec->sec_attr = bits(&cur_sec->sec_class, cur_sec->sec_attr, letters($1), kAreaLetters, true);
           }
         | length { cur_sec->sec_len = *$1; res_length = true; }
         ;

condition: sum relop sum ;
sum: term | term '+' sum | term '-' sum ;
term: '(' term ')' | NUMBER | name ;
relop: '<' | '>' | '=' '=' | '!' '=' ;

/* Punctuation that may be missing; defined last so that an error
   alternative of a list takes precedence over an inserted brace. */
open: '{' | %empty { inserted('{'); } ;
close: '}' | error { inserted('}'); } ;
end: ';' | error { inserted(';'); } ;
equals: '=' | %empty { inserted('='); } ;
comma: ',' | %empty { inserted(','); } ;

%%

static int eel_yylex() {
  int t = eel_dsc_token();
  if (t == EEL_T_IDENT) eel_yylval.str = eel_dsc_lval.str;
  if (t == EEL_T_NUMBER) eel_yylval.num = eel_dsc_lval.num;
  return t;
}

int eel_dsc_parse() {
  ctx = CTX_NONE;
  t_amode = nullptr;
  t_space = nullptr;
  t_bus = nullptr;
  t_chip = nullptr;
  cur_map = nullptr;
  cur_lm = nullptr;
  cur_sec = nullptr;
  cur_cluster = nullptr;
  specials = nullptr;
  lay_space = block_name = nullptr;
  space_first = block_first = false;
  sec_amodes = nullptr;
  list_end[0] = list_end[1] = ListEnd{};
  // Later parts append to what is there.
  for (layout_tail = eel_model.layouts; layout_tail && layout_tail->lay_next;) layout_tail = layout_tail->lay_next;
  for (section_tail = eel_model.sections; section_tail && section_tail->sec_next;) section_tail = section_tail->sec_next;
  for (lm_tail = eel_model.lms; lm_tail && lm_tail->lm_next;) lm_tail = lm_tail->lm_next;
  for (chip_tail = eel_model.chips; chip_tail && chip_tail->ch_next;) chip_tail = chip_tail->ch_next;
  discarded = false;
  int r = eel_yyparse();
  if (r == 2) {
    // A full stack: the rest of the description would be lost unseen.
    eel_report_error("Description nested too deeply at line %d", eel_dsc_line());
    return 1;
  }
  return r;
}
