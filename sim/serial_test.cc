// The serial-channel lists and the clock.
#include "sim/serial.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks that the port and baud lists end, stay ended and restart, and that the clock comparison
// tells past from future.
TEST(Serial, PortsAndRatesEndAndRestart) {
  std::string names;
  for (int i = 0; i < 5; ++i) {
    const char* n = emio_next_port(i == 0);
    names += n ? n : "null";
    names += ' ';
  }
  EXPECT_EQ(names, "COM1: COM2: COM3: COM4: null ");
  EXPECT_EQ(emio_next_port(0), nullptr);
  EXPECT_STREQ(emio_next_port(1), "COM1:");

  uint32_t first = emio_next_baud(1), last = 0, rate;
  // Starts at 1 because the restarting call already returned the first rate.
  int count = 1;
  while ((rate = emio_next_baud(0)) != 0) {
    last = rate;
    ++count;
  }
  EXPECT_EQ(first, 50u);
  EXPECT_EQ(last, 256000u);
  EXPECT_EQ(count, 21);
  EXPECT_EQ(emio_next_baud(0), 0u);
}

TEST(Serial, ClockPassesOnlyLaterTimes) {
  emio_time now;
  ASSERT_EQ(emio_time_now(&now), 0);
  EXPECT_LT(now.milliseconds, 1000);
  emio_time later = now;
  // Two seconds ahead leaves room for the clock to advance before the comparison.
  later.seconds += 2;
  EXPECT_EQ(emio_time_passed(&later), 0);
  emio_time earlier = now;
  earlier.seconds -= 1;
  EXPECT_EQ(emio_time_passed(&earlier), 1);
}

}  // namespace
