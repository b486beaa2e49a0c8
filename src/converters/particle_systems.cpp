// The particle systems converter. After the header and count lines, eight
// lines per system: `psys_<id> flags mesh count life damping gravity
// turbulence_size turbulence_weight`, the two keys of each of the five
// channels (alpha, red, green, blue, scale), the emit box, velocity and
// randomness, then the angular speed and damping.
#include "converters/particle_systems.h"

#include "converters/field_tokens.h"
#include "modfile/list_cursor.h"
#include "modfile/number_text.h"
#include "modfile/text_clean.h"

#include <span>

namespace morvane {

// clang-format off
const ModuleFrame kParticleSystemsFrame = {
    "module_particle_systems.py", "module_particle_systems.py",
    "from header_common import *\r\n"
    "from header_particle_systems import *\r\n\r\n"
    "from morvane_constant import *\r\n\r\n\r\n",
    "particle_systems = [\r\n",
    "",
    "]\r\n"};
// clang-format on

namespace {

constexpr std::string_view kIdPrefix = "psys_";

// What the build writes for an angular field that the module record leaves
// out; a given zero is 0.000000.
constexpr std::string_view kLeftOut = "0.0";

bool allFloats(std::span<const std::string_view> fields) {
  for (const std::string_view field : fields) {
    if (!isPlainNumber(field)) {
      return false;
    }
  }
  return true;
}

// Reads the next line of a system; false, warned at the last line read,
// when the text ended first.
bool nextSystemLine(ListCursor& cursor, Warnings& warnings,
                    std::string_view& line) {
  if (cursor.nextFilledLine(line, warnings)) {
    return true;
  }
  warnings.at(cursor.lineNumber());
  return false;
}

// Takes one line of floats into `fields`, warning when it holds another
// number of tokens or a token that is no number.
void takeFloatLine(std::string_view line, std::size_t lineNumber,
                   std::span<std::string_view> fields, Warnings& warnings) {
  if (takeFields(line, fields) != fields.size() || !allFloats(fields)) {
    warnings.at(lineNumber);
  }
}

// Fills `record` from the system whose first line is `line`; false when the
// text ended inside it.
bool readSystem(ListCursor& cursor, std::string_view line, Warnings& warnings,
                ParticleSystemRecord& record) {
  std::array<std::string_view, 9> first;
  bool wellFormed = takeFields(line, first) == first.size();
  record.id = first[0];
  if (record.id.starts_with(kIdPrefix)) {
    record.id.remove_prefix(kIdPrefix.size());
  } else {
    wellFormed = false; // the build would add the prefix
  }
  record.flags = first[1];
  record.mesh = first[2];
  record.particleCount = first[3];
  record.life = first[4];
  record.damping = first[5];
  record.gravity = first[6];
  record.turbulenceSize = first[7];
  record.turbulenceWeight = first[8];
  wellFormed = wellFormed && isInteger(record.flags) &&
               isInteger(record.particleCount) &&
               allFloats(std::span(first).subspan(4));
  if (!wellFormed) {
    warnings.at(cursor.lineNumber());
  }
  for (ParticleKeys& keys : record.keys) {
    if (!nextSystemLine(cursor, warnings, line)) {
      return false;
    }
    std::array<std::string_view, 4> fields;
    takeFloatLine(line, cursor.lineNumber(), fields, warnings);
    keys = {fields[0], fields[1], fields[2], fields[3]};
  }
  if (!nextSystemLine(cursor, warnings, line)) {
    return false;
  }
  std::array<std::string_view, 7> motion;
  takeFloatLine(line, cursor.lineNumber(), motion, warnings);
  record.emitBox = {motion[0], motion[1], motion[2]};
  record.velocity = {motion[3], motion[4], motion[5]};
  record.randomness = motion[6];
  if (!nextSystemLine(cursor, warnings, line)) {
    return false;
  }
  std::array<std::string_view, 2> angular;
  takeFloatLine(line, cursor.lineNumber(), angular, warnings);
  record.angularSpeed = angular[0];
  record.angularDamping = angular[1];
  if (record.angularSpeed == kLeftOut && record.angularDamping != kLeftOut) {
    // A left-out speed before a given damping: the nearest record gives
    // the speed as 0.
    warnings.at(cursor.lineNumber());
  }
  return true;
}

ParticleSystemRecord readSystemAgain(std::string_view text, std::size_t start,
                                     std::size_t) {
  ListCursor cursor(text, start);
  std::string_view line;
  (void)cursor.nextFilledLine(line); // the system's line, found before
  Warnings none;
  ParticleSystemRecord record;
  (void)readSystem(cursor, line, none, record);
  return record;
}

void appendFloats(std::string& out, std::span<const std::string_view> fields) {
  out.push_back('(');
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) {
      out.push_back(',');
    }
    appendFloat(out, fields[i]);
  }
  out.push_back(')');
}

void appendSystem(std::string& out, const ParticleSystemRecord& record,
                  const FlagWriter& flags) {
  out.push_back('(');
  appendQuoted(out, record.id);
  out.push_back(',');
  flags.append(out, FlagGroup::ParticleFlags, record.flags);
  out.push_back(',');
  appendQuoted(out, record.mesh);
  out.push_back(',');
  appendUnquoted(out, record.particleCount);
  for (const std::string_view field :
       {record.life, record.damping, record.gravity, record.turbulenceSize,
        record.turbulenceWeight}) {
    out.push_back(',');
    appendFloat(out, field);
  }
  for (const ParticleKeys& keys : record.keys) {
    out.push_back(',');
    appendFloats(out, std::array{keys.time1, keys.value1});
    out.push_back(',');
    appendFloats(out, std::array{keys.time2, keys.value2});
  }
  out.push_back(',');
  appendFloats(out, record.emitBox);
  out.push_back(',');
  appendFloats(out, record.velocity);
  out.push_back(',');
  appendFloat(out, record.randomness);
  // The angular fields that the build gives back as its literal are left
  // out, from the last.
  const bool dampingGiven = record.angularDamping != kLeftOut;
  if (dampingGiven || record.angularSpeed != kLeftOut) {
    out.push_back(',');
    appendFloat(out, record.angularSpeed);
  }
  if (dampingGiven) {
    out.push_back(',');
    appendFloat(out, record.angularDamping);
  }
  out.append("),\r\n");
}

} // namespace

LoadStatus loadParticleSystemsText(std::string_view text, Console& console,
                                   KeptRecords<ParticleSystemRecord>& systems) {
  printLoading(console, kParticleSystemsFile);
  ListCursor cursor(text);
  Warnings warnings(console, kParticleSystemsFile);
  const CountLine count = readListStart(cursor, Header::Present, warnings);
  systems.reset(text, readSystemAgain);
  std::string_view line;
  while (cursor.nextFilledLine(line, warnings)) {
    systems.add(offsetIn(text, line));
    ParticleSystemRecord record;
    if (!readSystem(cursor, line, warnings, record)) {
      break;
    }
  }
  checkCount(count, systems.size(), warnings);
  printDone(console);
  return LoadStatus::Loaded;
}

bool writeParticleSystems(OutputFolder& folder,
                          const KeptRecords<ParticleSystemRecord>& systems,
                          const FlagWriter& flags, Console& console) {
  return writeModuleFile(folder, kParticleSystemsFrame, console, systems.size(),
                         [&](std::string& out, std::size_t i) {
                           appendSystem(out, systems[i], flags);
                         });
}

} // namespace morvane
