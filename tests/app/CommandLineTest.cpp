/*
 * Checks the command-line parser on argument lists alone, without starting a game. An accepted
 * list must give an empty error and the expected options; a refused one must give an error
 * containing a stated piece of text. Both tests are driven largely by tables, so a new rule
 * usually means a new row.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app {
namespace {

using Args = std::vector<std::string>;

TEST(CommandLineTest, ReadsEveryOptionSeparateOrJoined) {
  // The two lists must give identical options. They also differ in --headless against --autoplay,
  // and both must set the headless option.
  for (const Args& args :
       {Args{"--headless", "--runs", "3", "--frames", "600", "--seed", "42", "--report", "r.json", "--data-dir", "d"},
        Args{"--autoplay", "--runs=3", "--frames=600", "--seed=42", "--report=r.json", "--data-dir=d"}}) {
    const ParseResult r = ParseCommandLine(args);
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.runs, 3);
    EXPECT_EQ(r.options.frames, 600);
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_EQ(r.options.reportPath, "r.json");
    EXPECT_EQ(r.options.dataDir, "d");
  }
  // Joined by an equals sign, the value cannot be mistaken for the next option; the separate form
  // of the same words is refused in the test below.
  EXPECT_EQ(ParseCommandLine({"--headless", "--report=--runs"}).options.reportPath, "--runs")
      << "a value starting with -- is allowed when it is joined";
  // This is the upper bound itself: 5184000 is accepted here and 5184001 is refused below.
  EXPECT_EQ(ParseCommandLine({"--screenshot", "out.png", "--frames", "5184000"}).options.frames, kMaxFrames);
  const ParseResult replay = ParseCommandLine({"--replay", "r.json", "--report", "out.json"});
  EXPECT_EQ(replay.error, "");
  EXPECT_TRUE(replay.options.headless) << "a replay plays headless";
  // Watching or taking a screenshot turns a replay from headless to windowed. The second list also
  // shows that --frames is allowed beside --replay when there is a screenshot, while without one
  // it is refused.
  for (const Args& shown :
       {Args{"--replay", "r.json", "--watch"}, Args{"--replay", "r.json", "--screenshot=x.png", "--frames=60"}}) {
    const ParseResult r = ParseCommandLine(shown);
    EXPECT_EQ(r.error, "");
    EXPECT_FALSE(r.options.headless) << "shown in the window";
  }
  EXPECT_TRUE(ParseCommandLine({"--fps"}).options.fps);
  EXPECT_FALSE(ParseCommandLine({}).options.fps) << "the frame rate waits to be asked for";
  EXPECT_EQ(ParseCommandLine({}).options.scene, SceneKind::Stage);
  EXPECT_EQ(ParseCommandLine({"--scene", "ride"}).options.scene, SceneKind::Ride);
  EXPECT_EQ(ParseCommandLine({"--headless", "--scene=stage"}).options.scene, SceneKind::Stage);
  EXPECT_EQ(ParseCommandLine({}).options.player, "competent");
  EXPECT_EQ(ParseCommandLine({"--headless", "--player", "novice"}).options.player, "novice");
  for (const Args& args : {Args{"--window", "540x300"}, Args{"--window=540x300", "--screenshot", "s.png"}}) {
    const ParseResult r = ParseCommandLine(args);
    EXPECT_EQ(r.error, "");
    // The pair is width, then height. The extra parentheses keep the comma between the template
    // arguments from splitting the macro's arguments.
    EXPECT_EQ(r.options.windowSize, (std::pair<int, int>(540, 300)));
  }
}

TEST(CommandLineTest, RefusesWhatCannotWorkWithAMessageNamingTheOption) {
  struct Case {
    Args args;
    // A fragment looked for anywhere in the message, so the wording around it may change without
    // breaking the row.
    std::string inError;
  };
  // A row that expects just an option's name passes for whatever message mentions it, while a
  // longer text pins the reason. Numeric rows sit at or beyond the limits: 4294967296 is 2^32, one
  // more than an unsigned 32-bit seed can hold, and -1 lies below zero.
  const std::vector<Case> cases = {
      // A frame count whose seconds overflowed the run's frame limit used to play nothing.
      {{"--headless", "--frames", "2147483584"}, "--frames"},
      {{"--headless", "--frames", "5184001"}, "--frames"},
      {{"--headless", "--frames", "0"}, "--frames"},
      {{"--headless", "--runs", "0"}, "--runs"},
      {{"--headless", "--runs", "1x"}, "--runs"},
      {{"--seed", "-1"}, "--seed"},
      {{"--headless", "--player", "pro"}, "--player needs novice, competent or expert"},
      {{"--seed", "4294967296"}, "--seed"},
      // A forgotten value is not taken from the next option.
      {{"--headless", "--report", "--runs", "2"}, "--report needs a value"},
      {{"--headless", "--report"}, "--report needs a value"},
      {{"--headless", "--report="}, "--report"},
      {{"--headless=yes"}, "takes no value"},
      // Flags that cannot work together.
      {{"--headless", "--screenshot", "x.png"}, "--screenshot"},
      {{"--runs", "2"}, "--headless"},
      {{"--report", "r.json"}, "--headless"},
      {{"--screenshot", "x.png", "--runs", "2"}, "--screenshot"},
      {{"--frames", "10"}, "--frames"},
      {{"--headless", "--runs", "2", "--runs", "3"}, "more than once"},
      {{"--replay", "r.json", "--seed", "3"}, "--seed cannot be used with --replay"},
      {{"--replay", "r.json", "--runs", "3"}, "--runs cannot be used with --replay"},
      {{"--replay", "r.json", "--record", "s.json"}, "--record cannot be used with --replay"},
      {{"--record", "s.json", "--screenshot", "x.png"}, "--record cannot be used with --screenshot"},
      {{"--watch"}, "add --replay"},
      {{"--replay", "r.json", "--watch", "--headless"}, "cannot be used with --headless"},
      {{"--replay", "r.json", "--watch", "--report", "o.json"}, "--report is for headless runs"},
      {{"--replay", "r.json", "--frames", "60"}, "--frames cannot be used with --replay"},
      {{"--headless", "--record", "s.json", "--report=s.json"}, "the same file"},
      {{"--scene", "moon"}, "--scene needs stage or ride, not \"moon\""},
      {{"--scene"}, "--scene needs a value"},
      {{"--scene", "ride", "--gun-fx-panel"}, "the ride has no gun"},
      {{"--headless", "--fps"}, "--fps shows the frame rate in the window"},
      {{"--window", "1280"}, "--window needs a size like 1280x720"},
      {{"--window", "0x720"}, "--window"},
      {{"--window", "1280x720x2"}, "--window"},
      {{"--window", "99999x720"}, "--window"},
      {{"--headless", "--window", "1280x720"}, "--window sizes the window"},
      {{"--wat"}, "unknown option \"--wat\""},
      {{"--wat=1"}, "unknown option \"--wat=1\""},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    // The joined arguments appear with a failure in this pass of the loop, which is the only way
    // to tell which row failed.
    SCOPED_TRACE(joined);
    const ParseResult r = ParseCommandLine(c.args);
    // A list that is wrongly accepted has an empty error, in which no fragment can be found, so
    // that fails here too.
    EXPECT_NE(r.error.find(c.inError), std::string::npos) << r.error;
  }
}

}  // namespace
}  // namespace app
