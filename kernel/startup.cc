#include "kernel/startup.h"

#include <chrono>

#include "kernel/error.h"
#include "kernel/host.h"
#include "kernel/output.h"

int vTraceDepth = 0;

void OnInterrupt(int) {
  SetSigHandler(kSigInt, OnInterrupt);
  vTraceDepth = 0;
  vfWindowOutput = 0;
  throw UserError(2);
}

void Delay(int seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
  }
}
