// The recording file: what --record writes reads back run by run, and what no game writes is
// refused with a reason before anything is played, in bounded memory.
#include "platform/services/RecordingFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempFolder.h"

namespace engine {
namespace {

using Kind = RecordedInput::Kind;

// `button` and `inFrame` keep their defaults, so a finger event read back equals this one only if
// the reader leaves those two alone as well.
RecordedInput FingerInput(Kind kind, uint64_t frame, int finger, Vector2 at = {}) {
  RecordedInput e;
  e.kind = kind;
  e.frame = frame;
  e.finger = finger;
  e.position = at;
  return e;
}

RecordedInput Click(uint64_t frame, bool inFrame, std::string button) {
  RecordedInput e;
  e.kind = Kind::Click;
  e.frame = frame;
  e.inFrame = inFrame;
  e.button = std::move(button);
  return e;
}

// Header and end line shared by the cases below. `kEnd` declares one run, so a text built from the
// two is whole only with exactly one `runEnd` line between them.
const std::string kStart = R"({"convoyRecording":2,"seed":7,"settings":{"Coins":3}})"
                           "\n";
const std::string kEnd = R"({"recordingEnd":{"runs":1,"frames":60,"screen":[540,960]}})"
                         "\n";

// One press line, newline included, at a fixed position. Only frame and finger vary, since the
// order of frames and the limits on events and fingers are what the cases push against.
std::string Press(uint64_t frame, int finger) {
  return R"({"frame":)" + std::to_string(frame) + R"(,"kind":"press","finger":)" + std::to_string(finger) +
         R"(,"x":1,"y":2})"
         "\n";
}

TEST(RecordingFileTest, WhatIsWrittenRunByRunReadsBackRunByRun) {
  convoy_test::TempFolder folder;
  const std::string path = (folder.Path() / "session.json").string();
  RecordingWriter writer;
  std::string error;
  ASSERT_TRUE(writer.Open(path, &error)) << error;
  RecordingStart start;
  start.seed = 4242;
  start.settings = {{"Coins", 1707}, {"Level", 8}};
  ASSERT_TRUE(writer.Begin(start, &error)) << error;
  // Recorded in the order things happened: a finger stamped for the next frame's input step
  // comes before a click made later in this frame's tick.
  const std::vector<RecordedInput> first = {
      FingerInput(Kind::Press, 11, 0, {270.5f, 480.25f}), Click(10, true, "Start/Go"),
      FingerInput(Kind::Move, 12, 0, {271.0f, 470.0f}), FingerInput(Kind::Release, 13, 0)};
  // The writer is still open when the file is read back below, so the run's events and its
  // `runEnd` line must have reached the file by the time `AddRun` returns.
  writer.AddRun(first);
  // On disk once its run is over, not kept in memory to the end of the session.
  const std::string afterOne = convoy_test::ReadBytes(path);
  EXPECT_NE(afterOne.find(R"("button":"Start/Go")"), std::string::npos) << afterOne;
  EXPECT_NE(afterOne.find(R"({"runEnd":1})"), std::string::npos) << afterOne;
  // A run without input still counts: it must take number 2 and read back empty, or the run after
  // it would be found under the wrong number.
  writer.AddRun({});
  writer.AddRun({FingerInput(Kind::Cancel, 900, 3), Click(900, false, "Panel/Retry"),
                 FingerInput(Kind::Hold, 901, 1, {0.5f, -1.0f})});
  // `runs` is not filled in here, yet 3 is expected back: one for each `AddRun` call, the empty
  // one included.
  RecordingEnd end;
  end.frames = 900;
  end.screenWidth = 600;
  end.screenHeight = 1000;
  ASSERT_TRUE(writer.Finish(end, &error)) << error;

  RecordingReader reader;
  ASSERT_TRUE(reader.Open(path, &error)) << error;
  EXPECT_EQ(reader.Start().seed, 4242u);
  EXPECT_EQ(reader.Start().settings, start.settings);
  EXPECT_EQ(reader.End().runs, 3);
  EXPECT_EQ(reader.End().frames, 900);
  EXPECT_EQ(reader.End().screenWidth, 600);
  EXPECT_EQ(reader.End().screenHeight, 1000);
  std::vector<RecordedInput> run;
  // Runs are numbered from 1. Asking for the last one first shows that reading a run does not
  // depend on having read those before it.
  ASSERT_TRUE(reader.ReadRun(3, run, &error)) << error;  // in any order
  // `Cancel` and `Click` share frame 900 and come back in the order they were added, so events of
  // the same frame must not swap places.
  EXPECT_EQ(run, (std::vector<RecordedInput>{FingerInput(Kind::Cancel, 900, 3), Click(900, false, "Panel/Retry"),
                                             FingerInput(Kind::Hold, 901, 1, {0.5f, -1.0f})}));
  ASSERT_TRUE(reader.ReadRun(1, run, &error)) << error;
  // Added with frames 11, 10, 12, 13, read back as 10, 11, 12, 13: the click moves ahead of the
  // press that was stamped for the next frame.
  EXPECT_EQ(run, (std::vector<RecordedInput>{first[1], first[0], first[2], first[3]})) << "in play order";
  ASSERT_TRUE(reader.ReadRun(2, run, &error)) << error;
  EXPECT_TRUE(run.empty());
  // One past the last run is an error, not an empty run, which run 2 shows is a valid result.
  EXPECT_FALSE(reader.ReadRun(4, run, &error));
}

TEST(RecordingFileTest, WhatNoGameWritesIsRefusedWithItsReason) {
  std::string manyInOneFrame, manyFingers, manyMoves;
  // `<=` makes one event more than the limit allows, all in frame 5. Cycling through three fingers
  // keeps the number of different fingers small, so the events limit is the one to trip.
  for (int i = 0; i <= RecordingLimits::kMaxEventsPerFrame; ++i) manyInOneFrame += Press(5, i % 3);
  // Again one over the limit, but each press has its own finger and its own frame and none is
  // released. The fingers add up while each frame holds a single event.
  for (int i = 0; i <= RecordingLimits::kMaxFingersDown; ++i) manyFingers += Press(static_cast<uint64_t>(i), i);
  // Ten bytes short of the line limit, so the line passes the length check and has to be refused
  // for its nesting.
  const std::string deep(RecordingLimits::kMaxLineBytes - 10, '[');
  struct Case {
    std::string text;
    const char* reason;
  };
  // Each text is paired with a piece of the message it must produce. The 40 MiB line of brackets
  // must be stopped by its length, before its nesting matters. Of the run endings, a first
  // `runEnd` numbered 2 is out of order, while 1 followed by 2 is in order but disagrees with the
  // single run `kEnd` declares.
  const std::vector<Case> cases = {
      {"", "it is empty"},
      {"\x89PNG\r\n", "not a convoy recording"},
      {R"({"convoyRecording":1,"seed":1,"frames":60,"runs":[]})"
       "\n",
       "version"},
      {kStart + deep + "\n" + kEnd, "nests deeper"},
      {kStart + std::string(40 << 20, '[') + "\n" + kEnd, "longer than"},
      {kStart + R"({"frame":1,"kind":null,"finger":0})" + "\n" + R"({"runEnd":1})" + "\n" + kEnd, "\"kind\""},
      {kStart + R"({"frame":1,"kind":"click","button":null,"inFrame":true})" + "\n" + R"({"runEnd":1})" + "\n" + kEnd,
       "\"button\""},
      {kStart + R"({"frame":-1,"kind":"release","finger":0})" + "\n" + R"({"runEnd":1})" + "\n" + kEnd, "\"frame\""},
      {kStart + manyInOneFrame + R"({"runEnd":1})" + "\n" + kEnd, "events in one frame"},
      {kStart + manyFingers + R"({"runEnd":1})" + "\n" + kEnd, "fingers down at once"},
      {kStart + Press(9, 0) + Press(8, 1) + R"({"runEnd":1})" + "\n" + kEnd, "out of order"},
      {kStart + Press(9, 0) + R"({"runEnd":2})" + "\n" + kEnd, "out of order"},
      {kStart + Press(9, 0), "not finished"},
      {kStart + Press(9, 0) + R"({"runEnd":1})" + "\n", "not finished"},
      {kStart + R"({"runEnd":1})" + "\n" + R"({"runEnd":2})" + "\n" + kEnd, "another number of runs"},
      {kStart + R"({"runEnd":1})" + "\n" + kEnd + Press(1, 0), "follows its end"},
      {R"({"convoyRecording":2,"seed":7,"settings":{"Coins":"many"}})"
       "\n" +
           kEnd,
       "\"settings\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    RecordingReader reader;
    std::string error;
    EXPECT_FALSE(reader.OpenText(c.text, &error));
    // Being refused is not enough: a text turned down for some other reason than its own would
    // leave the intended check untested.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  // The counterpart to the cases: the same header, press and end line in a well-formed file are
  // accepted, so the refusals above do not come from the shared pieces.
  RecordingReader fine;
  std::string error;
  EXPECT_TRUE(fine.OpenText(kStart + Press(1, 0) + R"({"runEnd":1})" + "\n" + kEnd, &error)) << error;
}

}  // namespace
}  // namespace engine
