#include "program/process.h"

#include <memory>
#include <vector>

static std::vector<std::unique_ptr<Process>> table;
static Process* current = nullptr;

void InitProcessTable(int slots) {
  table.clear();
  table.resize(slots > 0 ? slots : 1);
  table[0] = std::make_unique<Process>();
  current = table[0].get();
}

Process* CurProcess() {
  if (!current) InitProcessTable(1);
  return current;
}

bool ProgramLoaded() { return CurProcess()->state == 1; }
