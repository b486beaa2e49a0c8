// Console output shared by every platform: live writes through the C
// library's streams (fixed texts and names, on a Windows console, through
// its wide-character call), and kept texts replayed in order; choosing each
// stream's output and the key wait live in the per-platform key_wait files.
#include "platform/console.h"

#include <cstdio>

namespace morvane {

Console::Console(Mode mode) : mode_(mode) {
  if (mode_ == Mode::Live) {
    const StreamOutput out = liveStreamOutput(stdout);
    const StreamOutput err = liveStreamOutput(stderr);
    outForm_ = out.form;
    outWide_ = out.wideConsole;
    errForm_ = err.form;
    errWide_ = err.wideConsole;
  }
}

void Console::out(const ConsoleText& text) {
  outFormed(formOf(text, outForm_));
}

void Console::err(const ConsoleText& text) {
  errFormed(formOf(text, errForm_));
}

void Console::outFormed(std::string_view formed) {
  if (mode_ == Mode::Kept) {
    keep(EntryKind::OutText, formed);
    return;
  }
  writeText(stdout, {outForm_, outWide_}, formed);
}

void Console::errFormed(std::string_view formed) {
  if (mode_ == Mode::Kept) {
    keep(EntryKind::ErrText, formed);
    return;
  }
  flushStream(stdout);
  writeText(stderr, {errForm_, errWide_}, formed);
  flushStream(stderr);
}

void Console::writeText(std::FILE* stream, const StreamOutput& output,
                        std::string_view formed) {
  if (!output.wideConsole) {
    write(stream, formed);
    return;
  }
  // The bytes before it go first.
  flushStream(stream);
  if (!writeWideConsole(stream, formed)) {
    writeFailed_ = true;
  }
}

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

void Console::errName(std::string_view name) {
  if (mode_ == Mode::Kept) {
    keep(EntryKind::ErrName, name);
    return;
  }
  flushStream(stdout);
  if (errWide_) {
    flushStream(stderr);
    if (!writeWideConsoleName(stderr, name)) {
      writeFailed_ = true;
    }
  } else {
    write(stderr, nameBytes(name));
  }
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
  if (waitsForKeys_) {
    waitForKeyPress();
  }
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
    case EntryKind::OutText:
      target.outFormed(piece);
      break;
    case EntryKind::ErrText:
      target.errFormed(piece);
      break;
    case EntryKind::ErrName:
      target.errName(piece);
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
    const bool isOut =
        entry.kind == EntryKind::Out || entry.kind == EntryKind::OutText;
    const bool isErr = entry.kind == EntryKind::Err ||
                       entry.kind == EntryKind::ErrText ||
                       entry.kind == EntryKind::ErrName;
    if ((isOut && out) || (isErr && err)) {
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
