// The data reader walks any field list, a component's as well as a data file's record: the one
// list a particle effect gives the scene check and the debug panel also reads and writes it.
#include "platform/services/DataReader.h"

#include <gtest/gtest.h>

#include "platform/effects/ParticleEffect.h"

namespace {

using engine::DataProblem;
using engine::DataReader;

TEST(DataReaderTest, AComponentsFieldListReadsAndWritesItsValues) {
  engine::ParticleEffect effect;
  nlohmann::json json;
  std::vector<DataProblem> problems;
  ASSERT_TRUE(DataReader::Parse(
      R"({"Duration": 0.3, "StartSpeed": [1.5, 3], "EmitShape": "sphere", "Bursts": [{"time": 0, "count": 8}]})", json,
      problems));
  DataReader::Read(
      json, "", [&](engine::FieldVisitor& v) { effect.Fields(v); }, problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(effect.Duration, 0.3f);
  EXPECT_EQ(effect.StartSpeed.Min, 1.5f);
  EXPECT_EQ(effect.StartSpeed.Max, 3.0f);
  EXPECT_EQ(effect.EmitShape, engine::ParticleEffect::Shape::Sphere);
  ASSERT_EQ(effect.Bursts.size(), 1u);
  EXPECT_EQ(effect.Bursts[0].count, 8);
  EXPECT_EQ(effect.RateOverTime, 10.0f) << "a field left out keeps its value";

  const nlohmann::ordered_json written = DataReader::Write([&](engine::FieldVisitor& v) { effect.Fields(v); });
  EXPECT_EQ(written["EmitShape"], "sphere");
  EXPECT_EQ(written["Bursts"][0]["count"], 8);

  // A misspelt field and a value out of its limits are named, as in a data file.
  problems.clear();
  ASSERT_TRUE(DataReader::Parse(R"({"Angel": 20, "Angle": 400})", json, problems));
  DataReader::Read(
      json, "", [&](engine::FieldVisitor& v) { effect.Fields(v); }, problems);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(DataReader::Message("effect.json", problems[0]), "effect.json: Angle: 400 should be from 0 to 180");
  EXPECT_EQ(problems[1].Path, "Angel");
}

}  // namespace
