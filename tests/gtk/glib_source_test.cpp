// The owner of a GLib source: a source it held never runs once the owner is
// gone, and a source that ended itself is not removed a second time.
#include "platform/linux/glib/glib_source.h"

#include <gtest/gtest.h>

#include <optional>

namespace tarnwick::gtk {
namespace {

// Counts GLib's critical warnings, such as the one for removing a source
// that does not exist.
class GlibSourceTest : public ::testing::Test {
 protected:
  void SetUp() override { handler_ = g_log_set_handler("GLib", G_LOG_LEVEL_CRITICAL, &CountCritical, &criticals_); }
  void TearDown() override { g_log_remove_handler("GLib", handler_); }
  // One pass of the main loop: whatever is ready runs once.
  static void RunOnce() { g_main_context_iteration(nullptr, FALSE); }
  static void CountCritical(const gchar*, GLogLevelFlags, const gchar*, gpointer count) { ++*static_cast<int*>(count); }

  int criticals_ = 0;
  guint handler_ = 0;
};

gboolean CountRun(gpointer runs) {
  ++*static_cast<int*>(runs);
  return G_SOURCE_CONTINUE;
}

TEST_F(GlibSourceTest, ASourceNeverRunsOnceItsOwnerIsGone) {
  int runs = 0;
  { GlibSource owner(g_idle_add(&CountRun, &runs)); }
  RunOnce();
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(criticals_, 0);
}

TEST_F(GlibSourceTest, ResetRemovesTheHeldSourceAndHoldsTheNext) {
  int first = 0;
  int second = 0;
  GlibSource owner(g_idle_add(&CountRun, &first));
  owner.reset(g_idle_add(&CountRun, &second));
  RunOnce();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  owner.reset();
  EXPECT_FALSE(owner);
  RunOnce();
  EXPECT_EQ(second, 1);
  EXPECT_EQ(criticals_, 0);
}

TEST_F(GlibSourceTest, AMovedSourceIsRemovedOnceByItsNewOwner) {
  int runs = 0;
  std::optional<GlibSource> first(std::in_place, g_idle_add(&CountRun, &runs));
  GlibSource second(std::move(*first));
  first.reset();
  RunOnce();
  EXPECT_EQ(runs, 1);
  second = GlibSource();
  RunOnce();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(criticals_, 0);
}

struct SelfEnding {
  GlibSource source;
  int runs = 0;
};

gboolean EndItself(gpointer data) {
  auto* self = static_cast<SelfEnding*>(data);
  ++self->runs;
  self->source.Finished();
  return G_SOURCE_REMOVE;
}

TEST_F(GlibSourceTest, ASourceThatEndedItselfIsNotRemovedAgain) {
  {
    SelfEnding self;
    self.source.reset(g_idle_add(&EndItself, &self));
    RunOnce();
    EXPECT_EQ(self.runs, 1);
  }
  EXPECT_EQ(criticals_, 0);
}

}  // namespace
}  // namespace tarnwick::gtk
