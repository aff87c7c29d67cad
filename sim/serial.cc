// The serial-channel clock and lists; see serial.h.
#include "sim/serial.h"

#include <array>
#include <chrono>

namespace {

constexpr std::array<const char*, 5> kPorts = {"COM1:", "COM2:", "COM3:", "COM4:", nullptr};

// Each rate with the code that the serial port interface takes for it: the
// platform's predefined code for the standard rates, else the rate itself.
struct BaudRate {
  uint32_t rate;
  uint16_t code;
};
constexpr std::array<BaudRate, 22> kBauds = {{
    {50, 50},         {75, 75},         {110, 0xFF10},    {134, 134},       {150, 150},
    {300, 0xFF11},    {600, 0xFF12},    {1200, 0xFF13},   {1800, 1800},     {2000, 2000},
    {2400, 0xFF14},   {3600, 3600},     {4800, 0xFF15},   {7200, 7200},     {9600, 0xFF16},
    {14400, 0xFF17},  {19200, 0xFF18},  {38400, 0xFF1B},  {56000, 0xFF1F},  {128000, 0xFF23},
    {256000, 0xFF27}, {0, 0},
}};

size_t port_cursor = 0;
size_t baud_cursor = 0;

}  // namespace

int emio_time_now(emio_time* t) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::system_clock::now().time_since_epoch())
                .count();
  t->seconds = uint32_t(ms / 1000);
  t->milliseconds = uint16_t(ms % 1000);
  return 0;
}

int emio_time_passed(const emio_time* t) {
  emio_time now;
  if (emio_time_now(&now) != 0) return -1;
  if (t->seconds != now.seconds) return t->seconds < now.seconds ? 1 : 0;
  return t->milliseconds < now.milliseconds ? 1 : 0;
}

const char* emio_next_port(int restart) {
  if (restart) port_cursor = 0;
  const char* name = kPorts[port_cursor];
  if (name) ++port_cursor;
  return name;
}

uint32_t emio_next_baud(int restart) {
  if (restart) baud_cursor = 0;
  uint32_t rate = kBauds[baud_cursor].rate;
  if (rate) ++baud_cursor;
  return rate;
}

void emio_after_load(int, int) {}
