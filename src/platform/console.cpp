// Console output shared by every platform: live writes through the C
// library's streams, and kept texts replayed in order; the key wait itself
// lives in the per-platform key_wait files.
#include "platform/console.h"

#include <cstdio>

namespace morvane {

void Console::out(std::string_view bytes) {
  if (mode_ == Mode::Kept) {
    keep(EntryKind::Out, bytes);
    return;
  }
  write(stdout, bytes);
}

void Console::err(std::string_view bytes) {
  if (mode_ == Mode::Kept) {
    keep(EntryKind::Err, bytes);
    return;
  }
  flushStream(stdout);
  write(stderr, bytes);
  flushStream(stderr);
}

void Console::show() {
  if (mode_ == Mode::Live) {
    flushStream(stdout);
  }
}

void Console::flush() {
  if (mode_ == Mode::Live) {
    flushStream(stdout);
    flushStream(stderr);
  }
}

void Console::write(std::FILE* stream, std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size()) {
    writeFailed_ = true;
  }
}

void Console::flushStream(std::FILE* stream) {
  if (std::fflush(stream) != 0) {
    writeFailed_ = true;
  }
}

void Console::waitForKey() {
  if (mode_ == Mode::Kept) {
    entries_.push_back({EntryKind::KeyWait, 0});
    return;
  }
  flush();
  waitForKeyPress();
}

void Console::replayInto(Console& target) {
  std::string_view bytes = kept_;
  for (const Entry& entry : entries_) {
    const std::string_view piece = bytes.substr(0, entry.size);
    bytes.remove_prefix(entry.size);
    switch (entry.kind) {
    case EntryKind::Out:
      target.out(piece);
      break;
    case EntryKind::Err:
      target.err(piece);
      break;
    case EntryKind::KeyWait:
      target.waitForKey();
      break;
    }
  }
  entries_.clear();
  kept_.clear();
}

void Console::keep(EntryKind kind, std::string_view bytes) {
  if (bytes.empty()) {
    return;
  }
  if (entries_.empty() || entries_.back().kind != kind) {
    entries_.push_back({kind, 0});
  }
  entries_.back().size += bytes.size();
  kept_.append(bytes);
}

std::string Console::keptText(bool out, bool err) const {
  std::string text;
  std::string_view bytes = kept_;
  for (const Entry& entry : entries_) {
    const std::string_view piece = bytes.substr(0, entry.size);
    bytes.remove_prefix(entry.size);
    if ((entry.kind == EntryKind::Out && out) ||
        (entry.kind == EntryKind::Err && err)) {
      text.append(piece);
    }
  }
  return text;
}

std::string Console::outText() const {
  return keptText(true, false);
}

std::string Console::errText() const {
  return keptText(false, true);
}

std::string Console::allText() const {
  return keptText(true, true);
}

int Console::keyWaits() const {
  int waits = 0;
  for (const Entry& entry : entries_) {
    waits += entry.kind == EntryKind::KeyWait ? 1 : 0;
  }
  return waits;
}

} // namespace morvane
