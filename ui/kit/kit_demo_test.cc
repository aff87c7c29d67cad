// The demo run as a user runs it with --shot: exit status 0 and a picture
// of the task window with the child, its ten lines, the lists and the
// rubber band.
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ui/kit/testing.h"

namespace {

TEST(KitDemo, ShotWritesTheTaskWindowWithTheChildAndTheTenLines) {
  QTemporaryDir dir;
  QString png = dir.path() + "/demo.png";
  QProcess demo;
  demo.start(TARN_BINARY_DIR "/tests/kit_demo", {"--shot", png});
  ASSERT_TRUE(demo.waitForFinished(30000));
  EXPECT_EQ(demo.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().toStdString();
  QImage image(png);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(800, 600));  // the task window's size
  // The rubber band dragged from (40, 60) to (300, 240) in the child's
  // canvas is black on the canvas's light background: a row through it
  // crosses its two sides.
  int dark = 0;
  for (int x = 0; x < 400; ++x) dark += qGray(image.pixel(x, 200)) < 64;
  EXPECT_EQ(dark, 2);
  // The text view shows dark text where the ten lines are.
  int text = 0;
  for (int y = 60; y < 240; ++y)
    for (int x = 420; x < 600; ++x) text += qGray(image.pixel(x, y)) < 100;
  EXPECT_GT(text, 300);
  kit::test::shot(kit::task_window(), "kit_demo_test_task");
}

}  // namespace
