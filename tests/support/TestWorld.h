#pragma once
// A world for tests: a fresh scene, a fixed frame time, Step(n), an in-memory settings store and a
// fixed random seed, all put back when the test ends.
#include <functional>
#include <memory>
#include <string>

#include "core/Environment.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/runtime/Scene.h"
#include "platform/base/Time.h"
#include "platform/runtime/World.h"
#include "platform/services/Haptics.h"
#include "platform/services/MemorySettingsStore.h"
#include "platform/services/Random.h"
#include "platform/services/StoredSettings.h"
#include "platform/ui/ImmediateGui.h"

namespace testing_support {

class TestWorld {
 public:
  explicit TestWorld(float frameTime = 1.0f / 60.0f) : frameTime_(frameTime) {
    engine::Random::InitState(12345);
    engine::Time::SetTimeScale(1.0f);
    settings = std::make_shared<engine::MemorySettingsStore>();
    engine::StoredSettings::Use(settings);
    world.LoadScene("Test", nullptr);
  }
  ~TestWorld() { engine::Time::SetTimeScale(1.0f); }

  engine::World world;
  std::shared_ptr<engine::MemorySettingsStore> settings;
  // Each test hears only its own sounds, at full listener volume.
  std::shared_ptr<engine::AudioRecorder> audio = [] {
    auto recorder = std::make_shared<engine::AudioRecorder>();
    engine::AudioListener::SetVolume(1.0f);
    engine::Audio::Use(recorder);
    return recorder;
  }();
  // Each test feels only its own haptic taps.
  std::shared_ptr<engine::HapticsRecorder> haptics = [] {
    auto recorder = std::make_shared<engine::HapticsRecorder>();
    engine::Haptics::Use(recorder);
    return recorder;
  }();
  // Each test starts on the default 540 x 960 screen, default fog and ambient light, no labels.
  bool presentationReset_ = [] {
    engine::Screen::Reset();
    engine::RenderSettings::Reset();
    engine::ImmediateGui::Clear();
    game::Environment::ForgetLooks();  // every location begins at its first look
    return true;
  }();

  engine::Scene& scene() { return world.ActiveScene(); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.RunFrame(frameTime_);
  }
  // Steps until `done` holds or `maxFrames` have run; returns whether it held.
  bool StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  float FrameTime() const { return frameTime_; }
  void SetFrameTime(float t) { frameTime_ = t; }

  // Builds an object the way a scene or template builder does: `build` sets fields first, then
  // the creation and enable calls run.
  engine::SceneObject& Spawn(const std::string& name, const std::function<void(engine::SceneObject&)>& build = {}) {
    engine::SceneObject* made = nullptr;
    scene().Build([&] {
      made = &scene().CreateObject(name);
      if (build) build(*made);
    });
    return *made;
  }

 private:
  float frameTime_;
};

}  // namespace testing_support
