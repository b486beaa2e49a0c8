// Particle systems: "particle_systems.txt" to module_particle_systems.py;
// covered by tests/converters/particle_systems_test.cpp.
#ifndef CONVERTERS_PARTICLE_SYSTEMS_H_
#define CONVERTERS_PARTICLE_SYSTEMS_H_

#include "converters/flag_words.h"
#include "converters/line_fields.h"
#include "modfile/module_frame.h"
#include "modfile/module_text.h"
#include "platform/console.h"

#include <array>
#include <string_view>
#include <vector>

namespace morvane {

/// The module text file that this converter reads.
inline constexpr std::string_view kParticleSystemsFile = "particle_systems.txt";

/// The frame of module_particle_systems.py.
extern const ModuleFrame kParticleSystemsFrame;

/// The two keys of one channel of a particle system: (time, value) twice.
struct ParticleKeys {
  std::string_view time1;
  std::string_view value1;
  std::string_view time2;
  std::string_view value2;

  bool operator==(const ParticleKeys&) const = default;
};

/// One particle system, every field a token as read (empty where its line
/// lacks it). The fields are views into the file's text, which the run
/// keeps for as long as the records live.
struct ParticleSystemRecord {
  std::string_view id; // token 0 less "psys_"; whole when it lacks it
  std::string_view flags;
  std::string_view mesh;
  std::string_view particleCount;
  std::string_view life;
  std::string_view damping;
  std::string_view gravity;
  std::string_view turbulenceSize;
  std::string_view turbulenceWeight;
  std::array<ParticleKeys, 5> keys; // alpha, red, green, blue, scale
  std::array<std::string_view, 3> emitBox;
  std::array<std::string_view, 3> velocity;
  std::string_view randomness;
  /// The literal "0.0" in both, or in the damping alone, stands for fields
  /// that the module record leaves out.
  std::string_view angularSpeed;
  std::string_view angularDamping;

  bool operator==(const ParticleSystemRecord&) const = default;
};

template <> struct RecordListOf<ParticleSystemRecord> {
  using Type = KeptRecords<ParticleSystemRecord>;
};

/// Loads the text of a particle systems file into `systems`: the header and
/// count lines, then eight lines per system. A line that lacks a field or
/// holds one that is not of its number type gets the malformed-line warning
/// and the system keeps its place; so does a system whose angular speed is
/// left out while its damping is given (no module record writes that), and
/// one whose id lacks its prefix. A text that ends inside a system ends the
/// list there, warned. Never ends the run.
[[nodiscard]] LoadStatus
loadParticleSystemsText(std::string_view text, Console& console,
                        KeptRecords<ParticleSystemRecord>& systems);

/// Writes module_particle_systems.py into `folder`, each system with 22, 23
/// or 24 fields as its angular fields say, its flags by `flags`; false when
/// it failed.
bool writeParticleSystems(OutputFolder& folder,
                          const KeptRecords<ParticleSystemRecord>& systems,
                          const FlagWriter& flags, Console& console);

} // namespace morvane

#endif // CONVERTERS_PARTICLE_SYSTEMS_H_
