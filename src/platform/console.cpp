// Console output shared by every platform: live writes through the C
// library's streams (fixed texts and names, on a Windows console, through
// its wide-character call), and kept texts replayed in order; choosing each
// stream's output and the key wait live in the per-platform key_wait files.
#include "platform/console.h"

#include <cstdio>

namespace morvane {

// A kept console made this way leaves both forms at their GBK defaults; keptLikeThis() is the way
// to get one that matches a live console's forms.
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

Console Console::relayableLikeThis() const {
  Console console(outForm_, errForm_);
  console.relay_ = std::make_unique<Relay>();
  return console;
}

void Console::out(const ConsoleText& text) {
  put(EntryKind::OutText, formOf(text, outForm_));
}

void Console::err(const ConsoleText& text) {
  put(EntryKind::ErrText, formOf(text, errForm_));
}

void Console::out(std::string_view bytes) {
  put(EntryKind::Out, bytes);
}

void Console::err(std::string_view bytes) {
  put(EntryKind::Err, bytes);
}

void Console::errName(std::string_view name) {
  put(EntryKind::ErrName, name);
}

void Console::waitForKey() {
  put(EntryKind::KeyWait, {});
}

void Console::put(EntryKind kind, std::string_view bytes) {
  if (mode_ == Mode::Live) {
    putLive(kind, bytes);
    return;
  }
  if (relay_ == nullptr) {
    keep(kind, bytes);
    return;
  }
  const std::lock_guard<std::mutex> held(relay_->lock);
  if (relay_->target != nullptr) {
    relay_->target->put(kind, bytes);
  } else {
    keep(kind, bytes);
  }
}

void Console::putLive(EntryKind kind, std::string_view bytes) {
  switch (kind) {
  case EntryKind::Out:
    write(stdout, bytes);
    break;
  case EntryKind::OutText:
    writeText(stdout, {outForm_, outWide_}, bytes);
    break;
  case EntryKind::Err:
  case EntryKind::ErrText:
    flushStream(stdout);
    if (kind == EntryKind::Err) {
      write(stderr, bytes);
    } else {
      writeText(stderr, {errForm_, errWide_}, bytes);
    }
    flushStream(stderr);
    break;
  case EntryKind::ErrName:
    flushStream(stdout);
    if (errWide_) {
      flushStream(stderr);
      if (!writeWideConsoleName(stderr, bytes)) {
        writeFailed_ = true;
      }
    } else {
      write(stderr, nameBytes(bytes));
    }
    flushStream(stderr);
    break;
  case EntryKind::KeyWait:
    flush();
    if (waitsForKeys_) {
      waitForKeyPress();
    }
    break;
  }
}

void Console::writeText(std::FILE* stream, const StreamOutput& output,
                        std::string_view formed) {
  if (!output.wideConsole) {
    write(stream, formed);
    return;
  }
  // The bytes before it go first.
  flushStream(stream);
  // The call converts from GBK, which holds here because liveStreamOutput pairs the wide call with
  // the GBK form.
  if (!writeWideConsole(stream, formed)) {
    writeFailed_ = true;
  }
}

void Console::show() {
  if (mode_ == Mode::Live) {
    flushStream(stdout);
    return;
  }
  if (relay_ != nullptr) {
    const std::lock_guard<std::mutex> held(relay_->lock);
    if (relay_->target != nullptr) {
      relay_->target->show();
    }
  }
}

void Console::flush() {
  if (mode_ == Mode::Live) {
    flushStream(stdout);
    flushStream(stderr);
  }
}

// A short count marks the console as failed, and later successful writes do not clear the mark.
// Empty bytes write 0 of 0 and count as success.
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

void Console::keep(EntryKind kind, std::string_view bytes) {
  if (bytes.empty() && kind != EntryKind::KeyWait) {
    return;
  }
  const auto kindBits = static_cast<unsigned>(kind) << kKindShift;
  std::size_t size = bytes.size();
  if (size < kLongEntry) {
    kept_.push_back(static_cast<char>(kindBits | size));
  } else {
    kept_.push_back(static_cast<char>(kindBits | kLongEntry));
    for (; size >= 0x80; size >>= 7) {
      kept_.push_back(static_cast<char>((size & 0x7f) | 0x80));
    }
    kept_.push_back(static_cast<char>(size));
  }
  kept_.append(bytes);
}

template <typename Each> void Console::forEachEntry(Each&& each) const {
  const std::string_view kept = kept_;
  std::size_t at = 0;
  while (at < kept.size()) {
    const auto header = static_cast<unsigned char>(kept[at++]);
    const auto kind = static_cast<EntryKind>(header >> kKindShift);
    std::size_t size = header & kLongEntry;
    if (size == kLongEntry) {
      size = 0;
      for (unsigned shift = 0;; shift += 7) {
        const auto group = static_cast<unsigned char>(kept[at++]);
        size |= static_cast<std::size_t>(group & 0x7f) << shift;
        if ((group & 0x80) == 0) {
          break;
        }
      }
    }
    each(kind, kept.substr(at, size));
    at += size;
  }
}

void Console::replayInto(Console& target) {
  forEachEntry(
      [&](EntryKind kind, std::string_view bytes) { target.put(kind, bytes); });
  kept_.clear();
  kept_.shrink_to_fit();
}

void Console::relayTo(Console& target) {
  const std::lock_guard<std::mutex> held(relay_->lock);
  replayInto(target);
  relay_->target = &target;
}

std::string Console::keptText(bool out, bool err) const {
  std::string text;
  forEachEntry([&](EntryKind kind, std::string_view bytes) {
    const bool isOut = kind == EntryKind::Out || kind == EntryKind::OutText;
    const bool isErr = kind == EntryKind::Err || kind == EntryKind::ErrText ||
                       kind == EntryKind::ErrName;
    if ((isOut && out) || (isErr && err)) {
      text.append(bytes);
    }
  });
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
  forEachEntry([&](EntryKind kind, std::string_view) {
    waits += kind == EntryKind::KeyWait ? 1 : 0;
  });
  return waits;
}

} // namespace morvane
