#pragma once
// The numbers a designer tunes, one subject a data file (data/*.json), read at load and checked
// there. Each subject's built-in values are the defaults below: a file that is missing or fails
// its checks leaves its subject on them, with one warning naming the file, the field and what
// was expected. Templates (which objects a thing is made of and how they are wired) stay in code;
// they read their numbers from here.
#include <string>
#include <string_view>
#include <vector>

#include "content/Difficulty.h"
#include "content/PaintsData.h"
#include "content/RoadShape.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/Fields.h"
#include "platform/services/DataFiles.h"
#include "platform/services/DataReader.h"

namespace content {

using DataProblems = std::vector<engine::DataProblem>;

// One box of an obstacle row: its middle across the road and its size.
struct RowBox {
  float X = 0.0f;
  engine::Vector3 Size{1.0f, 1.0f, 1.0f};
  void Fields(engine::FieldVisitor& v);
  bool operator==(const RowBox&) const = default;
};

// How a row's boxes are drawn: a concrete barrier, crates, traffic cones.
enum class RowLook { Barrier, Crates, Cones };

struct RowKind {
  std::string Name;
  RowLook Look = RowLook::Barrier;
  std::vector<RowBox> Boxes;
  // The lateral places the car and the bikers steer for (also the row's lane markers). Left out
  // of the file, they are the middles of the gaps between boxes at least LaneWidth wide.
  std::vector<float> Lanes;
  bool CoinInMiddleGap = false;  // a coin stack stands in the row's middle gap
  void Fields(engine::FieldVisitor& v);
  bool operator==(const RowKind&) const = default;
};

// data/rows.json: the obstacle rows and how they are laid.
struct RowsData {
  static constexpr std::string_view kFile = "rows.json";
  float RowsAhead = 100.0f;                 // laid this far ahead of the gunship
  engine::Vector2 RowInterval{2.5f, 4.5f};  // seconds between two rows, from the range
  int32_t RowsPooledPerKind = 4;
  float RowExplosionRadius = 5.0f;  // bikers this near a bursting row go with it
  float LaneWidth = 2.8f;           // the narrowest gap a lane may pass (the car is 2.4 wide)
  std::vector<RowKind> Rows = BuiltInRows();

  static std::vector<RowKind> BuiltInRows();
  // The middles of the gaps between `boxes` at least `laneWidth` wide, left to right.
  static std::vector<float> GapMiddles(const std::vector<RowBox>& boxes, float laneWidth);
  void Fields(engine::FieldVisitor& v);
  void Check(DataProblems& problems);
  bool operator==(const RowsData&) const = default;
};

// data/stage.json: the convoy car, the gunship, the bunker, the enemy pool and the sky.
struct StageData {
  static constexpr std::string_view kFile = "stage.json";
  struct CarData {
    float SpawnDistance = 22.0f;  // ahead of the gunship
    int32_t MaxHp = 100;
    float JumpSeconds = 0.4f;  // the hop when a biker rams it
    float JumpHeight = 0.7f;
    void Fields(engine::FieldVisitor& v);
    bool operator==(const CarData&) const = default;
  } Car;
  struct GunshipData {
    float Speed = 14.0f;  // along the road; the car takes it on
    engine::Vector3 CameraPosition{0.0f, 18.0f, -14.0f};
    engine::Vector3 CameraEuler{40.0f, 0.0f, 0.0f};
    float CrosshairDistance = 14.0f;
    float ShotBurstDuration = 0.05f;  // muzzle flash and impact: shorter than the time between shots
    int32_t Tracers = 8;              // enough that a tracer's streak has faded before it flies again
    float TracerSpeed = 260.0f;
    float TracerSeconds = 0.3f;
    float TracerTrailSeconds = 0.06f;
    void Fields(engine::FieldVisitor& v);
    bool operator==(const GunshipData&) const = default;
  } Gunship;
  struct BunkerData {
    float LevelTime = 42.0f;  // seconds of the car's travel from its start to the bunker
    // Bikers keep joining for a second after the car is in: they ride at the shut doors and
    // blow up against them, the finish's fireworks.
    float FinishSpawningTime = 1.0f;
    float FinishEnemySpeed = 15.0f;
    std::vector<float> Entrances{-3.5f, 3.5f};  // the two doors, across the road
    void Fields(engine::FieldVisitor& v);
    bool operator==(const BunkerData&) const = default;
  } Bunker;
  struct EnemiesData {
    int32_t Count = 5;
    float StartSpeed = 17.0f;
    engine::Vector2 StartSpawnDistance{-12.0f, 4.0f};  // from the gunship: behind the car
    engine::Vector2 RearSpeedSlowDelta{0.5f, 2.0f};
    float WreckBlast = 450.0f;    // the force that throws a blown-up bike's pieces, over one physics step
    int32_t BlastParticles = 60;  // a biker's fireball; its smoke and debris follow from it
    float BlastScale = 0.9f;      // sizes the fireball, the smoke and the debris together
    float JoltDistance = 12.0f;   // a blast this close to the car shakes the camera
    float JoltSeconds = 0.3f;
    float JoltDegrees = 1.2f;
    void Fields(engine::FieldVisitor& v);
    bool operator==(const EnemiesData&) const = default;
  } Enemies;
  struct SkyData {
    float LightningDuration = 0.25f;
    float LightningPeriod = 3.5f;
    float LightningIntensity = 3.0f;
    engine::Vector3 SunOffset{55.0f, -35.0f, 0.0f};  // the sun's angle to the car's heading
    void Fields(engine::FieldVisitor& v);
    bool operator==(const SkyData&) const = default;
  } Sky;
  void Fields(engine::FieldVisitor& v);
  void Check(DataProblems& problems);
  bool operator==(const StageData&) const = default;
};

// data/pickups.json: the coins and chests on the road, and the loot coins above it.
struct PickUpsData {
  static constexpr std::string_view kFile = "pickups.json";
  // Laid a little nearer than the rows, so they rarely share a place with one.
  float Ahead = 85.0f;
  engine::Vector2 Interval{3.0f, 6.0f};
  float Lifetime = 10.0f;
  int32_t CoinValue = 5;
  float CoinLanes = 5.0f;  // a coin stack stands at most this far from the middle
  int32_t ChestValue = 50;
  struct LootData {
    float Spacing = 55.0f;  // road distance between two loot coins
    float FirstAt = 40.0f;
    // Above the crushers by the road (2.4 high), which would otherwise crush a coin they overlap.
    float Height = 3.5f;
    int32_t ValueMin = 3;
    int32_t ValueMax = 10;
    float TextRise = 2.5f;  // units a second
    float TextLife = 1.2f;  // seconds
    int32_t CounterPool = 25;
    float CounterClip = 0.9f;  // seconds a counter label shows
    void Fields(engine::FieldVisitor& v);
    bool operator==(const LootData&) const = default;
  } Loot;
  void Fields(engine::FieldVisitor& v);
  void Check(DataProblems& problems);
  bool operator==(const PickUpsData&) const = default;
};

// data/roadside.json: the turrets, crushers and arches by the road, and the scenery beyond.
struct RoadsideData {
  static constexpr std::string_view kFile = "roadside.json";
  struct Turrets {
    float First = 120.0f;  // road distance of the first; then every Spacing, on alternate sides
    float Spacing = 260.0f;
    float ShotDelay = 0.6f;
    float RotateSpeed = 6.0f;
    engine::Vector3 Zone{34.0f, 8.0f, 36.0f};
    float BulletSpeed = 70.0f;
    void Fields(engine::FieldVisitor& v);
    bool operator==(const Turrets&) const = default;
  } Turret;
  struct Crushers {
    float First = 300.0f;
    float Spacing = 430.0f;
    float Lane = 2.0f;  // off the middle, where bikers swerve past the car
    void Fields(engine::FieldVisitor& v);
    bool operator==(const Crushers&) const = default;
  } Crusher;
  struct Arches {
    float First = 200.0f;
    float Spacing = 520.0f;
    float Sink = 14.0f;
    void Fields(engine::FieldVisitor& v);
    bool operator==(const Arches&) const = default;
  } Arch;
  struct SceneryData {
    int32_t Segments = 40;
    int32_t TreesMin = 70;
    int32_t TreesMax = 160;
    int32_t RocksMin = 20;
    int32_t RocksMax = 60;
    engine::Vector2 TreeScale{0.8f, 1.7f};
    engine::Vector2 RockScale{0.6f, 1.8f};
    engine::Vector2 TreeArea{13.0f, 52.0f};  // from the road's middle
    engine::Vector2 RockArea{10.0f, 37.0f};
    void Fields(engine::FieldVisitor& v);
    bool operator==(const SceneryData&) const = default;
  } Scenery;
  void Fields(engine::FieldVisitor& v);
  void Check(DataProblems& problems);
  bool operator==(const RoadsideData&) const = default;
};

// data/ride.json: the ridden biker's scene.
struct RideData {
  static constexpr std::string_view kFile = "ride.json";
  float RideSpeed = 16.0f;  // at the start of a ride
  // The ride grows with the distance ridden: this much faster, and rows this much closer together
  // on the road (as a share of the start's rows per unit of road), for every 100 units, each
  // up to its cap.
  float SpeedPer100 = 0.4f;
  float MaxSpeed = 45.0f;
  float RowDensityPer100 = 0.07f;
  float MaxRowDensity = 4.0f;
  float MaxHp = 100.0f;
  int32_t DamagePerCollision = 50;
  float ShakeStrength = 1.5f;  // degrees: felt on a small screen
  float SpeedPsAhead = 30.0f;
  // Drags: a 540-pixel-wide screen crosses the road in about two thirds of its width at 60 Hz.
  float DragSpeed = 1.5f;
  float MapWidth = 6.0f;
  float LagSpeed = 10.0f;
  engine::Vector3 CameraPosition{0.0f, 6.5f, -9.5f};
  engine::Vector3 CameraEuler{22.0f, 0.0f, 0.0f};
  // The share of the rider's sideways travel the camera follows: at the road's edge the bike
  // stays in the picture.
  float CameraFollow = 0.6f;
  void Fields(engine::FieldVisitor& v);
  void Check(DataProblems& problems);
  bool operator==(const RideData&) const = default;
};

// data/difficulty.json: how hard a stage is by level (see Difficulty.h).
struct DifficultyData {
  static constexpr std::string_view kFile = "difficulty.json";
  std::vector<DifficultyRow> Levels = BuiltInDifficulty();
  std::vector<LocationStage> Locations = BuiltInLocationStages();
  void Fields(engine::FieldVisitor& v);
  void Check(DataProblems& problems);
  bool operator==(const DifficultyData&) const = default;
};

// What a location bolts onto its car: nothing (the armoured car of the fields), a roof rack of
// fuel cans and a spare wheel (the desert), a snow plough and roof lamps (the snow).
enum class CarKit { Armoured, Desert, Snow };

// One of a location's looks, which follow each other from run to run.
struct LocationLook {
  engine::Color Fog;
  engine::Color AsphaltTint{1.0f, 1.0f, 1.0f, 1.0f};  // multiplies the road's colours: may pass 1
  engine::Color Sky{0.3f, 0.5f, 0.82f, 1.0f};         // straight overhead; the fog's colour is the horizon's
  void Fields(engine::FieldVisitor& v);
  bool operator==(const LocationLook&) const = default;
};

// Everything that makes one location differ from the others.
struct LocationTheme {
  std::string Name;
  engine::Color CarBody, CarCabin;
  CarKit Kit = CarKit::Armoured;
  engine::Color Bike;
  engine::Color Ground;
  engine::Color Trunk, Crown, Rock;
  bool Cacti = false;  // tall single-part plants instead of trees
  std::vector<LocationLook> Looks;
  std::vector<RoadPiece> Road;  // the location's own loop of road (see RoadShape.h)
  void Fields(engine::FieldVisitor& v);
  bool operator==(const LocationTheme&) const = default;
};

// data/locations.json: the locations in the order they are played, three stages each.
struct LocationsData {
  static constexpr std::string_view kFile = "locations.json";
  std::vector<LocationTheme> Locations = BuiltInLocations();
  static std::vector<LocationTheme> BuiltInLocations();
  void Fields(engine::FieldVisitor& v);
  void Check(DataProblems& problems);
  bool operator==(const LocationsData&) const = default;
};

// One voice of a synthesized sound: a waveform with a pitch glide, an attack, a hold or an
// exponential decay, and a low-pass.
enum class VoiceShape { Sine, Square, Triangle, Saw, Noise };
struct SoundVoice {
  VoiceShape Shape = VoiceShape::Sine;
  float Hz = 440.0f;
  float EndHz = 0.0f;     // glides to this over its length; 0 holds the pitch
  float Start = 0.0f;     // seconds into the sound
  float Length = 0.1f;    // seconds
  float Attack = 0.004f;  // seconds to full volume
  float Decay = 0.0f;     // seconds a fall to 1/e after the attack; 0 holds
  float Volume = 0.5f;
  float LowPassHz = 0.0f;  // 0 leaves it bright
  void Fields(engine::FieldVisitor& v);
  bool operator==(const SoundVoice&) const = default;
};

// A sound the game asks for by its name, mixed from its voices.
struct SoundClip {
  std::string Name;
  float Seconds = 0.1f;
  int32_t NoiseSeed = 1;  // the noise voices' own stream, so a sound is the same on every run
  float Peak = 0.9f;      // the mix is scaled down to this when it is louder
  std::vector<SoundVoice> Voices;
  void Fields(engine::FieldVisitor& v);
  bool operator==(const SoundClip&) const = default;
};

// data/sounds.json: every sound the stage plays, and the tempo and chords of its music (the
// tunes themselves are written in code).
struct SoundsData {
  static constexpr std::string_view kFile = "sounds.json";
  // The names the game's components and panels ask for: each must be in the file once.
  static constexpr std::string_view kNames[] = {"shot",  "enemyHit", "explosion",  "health", "ammo", "click",
                                                "death", "token",    "skinSwitch", "score",  "coin"};
  std::vector<SoundClip> Clips = BuiltInClips();
  struct MusicData {
    float MenuBeatsPerMinute = 84.0f;
    float RunBeatsPerMinute = 132.0f;
    // The four bars' chords: their roots in semitones from A4, and their thirds (3 minor, 4 major).
    std::vector<float> Roots{0.0f, -4.0f, -9.0f, -2.0f};
    std::vector<float> Thirds{3.0f, 4.0f, 4.0f, 4.0f};
    void Fields(engine::FieldVisitor& v);
    bool operator==(const MusicData&) const = default;
  } Music;
  static std::vector<SoundClip> BuiltInClips();
  // The clip of `name`, or null.
  const SoundClip* Find(std::string_view name) const;
  void Fields(engine::FieldVisitor& v);
  void Check(DataProblems& problems);
  bool operator==(const SoundsData&) const = default;
};

// data/ui.json: the look of the panels between runs, and the display's look and layout over the
// stage (canvas units of a 540 x 960 screen).
struct UiData {
  static constexpr std::string_view kFile = "ui.json";
  struct PanelsData {
    engine::Color Shade{0.04f, 0.06f, 0.09f, 0.62f};
    engine::Color Text{0.96f, 0.95f, 0.9f, 1.0f};
    engine::Color Lost{0.95f, 0.36f, 0.26f, 1.0f};
    engine::Color Won{0.55f, 0.9f, 0.4f, 1.0f};
    engine::Color Coin{1.0f, 0.84f, 0.2f, 1.0f};
    engine::Color ButtonFace{0.95f, 0.62f, 0.12f, 1.0f};
    engine::Color ButtonText{0.1f, 0.08f, 0.05f, 1.0f};
    engine::Color SecondFace{0.3f, 0.62f, 0.86f, 1.0f};
    engine::Color MarkerBack{0.18f, 0.2f, 0.24f, 0.9f};
    engine::Color MarkerCurrent{0.95f, 0.62f, 0.12f, 1.0f};
    engine::Color MarkerDone{0.4f, 0.78f, 0.32f, 1.0f};
    engine::Color Mute{0.9f, 0.15f, 0.12f, 1.0f};
    engine::Color Faint{0.78f, 0.8f, 0.82f, 1.0f};
    engine::Color Next{0.55f, 0.85f, 1.0f, 1.0f};
    void Fields(engine::FieldVisitor& v);
    bool operator==(const PanelsData&) const = default;
  } Panels;
  struct HudData {
    engine::Color Back{0.05f, 0.06f, 0.08f, 0.78f};
    engine::Color Text{0.97f, 0.96f, 0.92f, 1.0f};
    // The car's bar runs from Empty through Half to Full as its health does.
    engine::Color Empty{0.78f, 0.14f, 0.08f, 1.0f};
    engine::Color Half{0.85f, 0.6f, 0.08f, 1.0f};
    engine::Color Full{0.24f, 0.66f, 0.2f, 1.0f};
    engine::Color Coin{1.0f, 0.84f, 0.2f, 1.0f};
    engine::Color Round{1.0f, 0.8f, 0.3f, 1.0f};
    engine::Color Spent{0.2f, 0.2f, 0.22f, 0.55f};
    engine::Color Bubble{1.0f, 0.98f, 0.9f, 1.0f};
    engine::Color BubbleText{0.12f, 0.1f, 0.08f, 1.0f};
    engine::Vector2 BarAt{0.0f, -104.0f};  // from the top centre, under the coins
    engine::Vector2 BarSize{340.0f, 36.0f};
    engine::Vector2 BubbleAt{0.0f, -170.0f};
    float BubbleSeconds = 3.2f;  // the help bubble pops in, holds and fades within this
    int32_t Rounds = 12;         // the ammo belt's rounds
    void Fields(engine::FieldVisitor& v);
    bool operator==(const HudData&) const = default;
  } Hud;
  void Fields(engine::FieldVisitor& v);
  void Check(DataProblems& problems);
  bool operator==(const UiData&) const = default;
};

struct GameData {
  RowsData Rows;
  StageData Stage;
  PickUpsData PickUps;
  RoadsideData Roadside;
  RideData Ride;
  DifficultyData Difficulty;
  LocationsData Locations;
  SoundsData Sounds;
  UiData Ui;
  PaintsData Paints;
  bool operator==(const GameData&) const = default;
};

// Reads every subject through `read` (DataFiles::Read in the game); each subject whose file is
// missing or fails its checks keeps its built-in values and adds one warning to `warnings`.
GameData LoadGameData(const std::function<engine::DataFiles::File(std::string_view)>& read,
                      std::vector<std::string>& warnings);

// The data in use: read from the data files on first use.
const GameData& Data();
// Reads the data files again (the window's F5, a balance run's replaced file); each warning is
// also logged. The next scene built uses the new values.
std::vector<std::string> ReloadData();
// Counts the loads, so what is made from the data once (the sounds) knows when to make it again.
int DataGeneration();

// Each subject's file name and text for `data`, as a data file holds it; and for the built-in values.
std::vector<std::pair<std::string, std::string>> DataFileTexts(GameData data);
std::vector<std::pair<std::string, std::string>> BuiltInDataFiles();

}  // namespace content
