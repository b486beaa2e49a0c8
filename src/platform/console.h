// Console output as raw bytes, written at once or kept to be replayed in
// order, and the single key wait; covered by tests/platform/console_test.cpp
// and the end-to-end tests, which read both streams and run the program on a
// terminal.
#ifndef PLATFORM_CONSOLE_H_
#define PLATFORM_CONSOLE_H_

#include <cstddef>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace morvane {

/// A fixed console text in both of its forms: the GBK (code page 936) bytes
/// that a Chinese-locale console shows, and the same text in UTF-8.
struct ConsoleText {
  std::string_view gbk;
  std::string_view utf8;
};

/// Which form of the fixed texts a stream is given.
enum class TextForm : unsigned char { Gbk, Utf8 };

/// How a live console writes one standard stream: the form of its fixed
/// texts, and whether they go through the console's wide-character call (a
/// Windows console, which then shows them whatever its code page).
struct StreamOutput {
  TextForm form = TextForm::Gbk;
  bool wideConsole = false;
};

/// Where the console texts of a run, or of one task of it, go. A live
/// console writes them to the process's standard streams as they come; a
/// kept one holds them, with its key waits, until replayInto() hands them on
/// in the same order, or, once relayed, hands on what it held and every
/// later text as it comes. Fixed texts take each stream's form. A kept text
/// costs its bytes and a byte or two more.
class Console {
public:
  enum class Mode : unsigned char { Live, Kept };

  /// A kept console whose fixed texts take the given forms.
  explicit Console(TextForm outForm = TextForm::Gbk,
                   TextForm errForm = TextForm::Gbk)
      : outForm_(outForm), errForm_(errForm) {}

  /// A console of the given mode. A live one picks each stream's output
  /// once, here (liveStreamOutput): UTF-8 for a terminal whose locale is
  /// UTF-8, the wide-character call for a Windows console, else GBK bytes.
  explicit Console(Mode mode);

  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  Console(Console&&) = default;
  Console& operator=(Console&&) = default;

  /// A kept console that gives the fixed texts the forms this one does, for
  /// a task whose texts are replayed into this one.
  Console keptLikeThis() const { return Console(outForm_, errForm_); }

  /// The same, for a task whose thread writes it while another thread may
  /// relay it (relayTo).
  Console relayableLikeThis() const;

  /// Writes bytes to standard output unchanged; a fixed text in the
  /// stream's form.
  void out(std::string_view bytes);
  void out(const ConsoleText& text);

  /// Writes bytes to the error stream; standard output is flushed first, so
  /// the order of the two streams holds. A fixed text in the stream's form.
  void err(std::string_view bytes);
  void err(const ConsoleText& text);

  /// Writes a name that the user gave (a folder, an argument's text) to the
  /// error stream, standard output flushed first, as the system shows text:
  /// POSIX its bytes as they are; Windows, where a name is the UTF-8 of its
  /// wide text, the way the fixed texts go (nameBytes, writeWideConsoleName).
  void errName(std::string_view name);

  /// Lets a terminal show what was written so far (a progress text before
  /// its step's work); nothing for a kept console.
  void show();

  /// A live console flushes both streams and waits for one key press
  /// without echo and without Enter when standard input is a terminal; it
  /// returns at once when it is not, or when waits are turned off. A kept
  /// console records the wait.
  void waitForKey();

  /// Turns a live console's key waits off (a run that is to end without
  /// them: started with arguments from a shell or a script).
  void turnOffKeyWaits() { waitsForKeys_ = false; }

  /// Makes the progress texts printed on this console go nowhere (a file
  /// read only for the names its records give, whose loading the run does
  /// not show), or shown again; its other texts stay.
  void hideProgress() { showsProgress_ = false; }
  void showProgress() { showsProgress_ = true; }

  /// Whether progress texts printed on this console are shown.
  bool showsProgress() const { return showsProgress_; }

  /// Flushes a live console's streams.
  void flush();

  /// True when a live console failed to write or flush one of its streams
  /// (a full device, a closed pipe): what it was to show was not all shown.
  bool writeFailed() const { return writeFailed_; }

  /// Hands every text and key wait kept here to `target`, in order, and
  /// empties this console.
  void replayInto(Console& target);

  /// Hands what a relayable console kept to `target`, as replayInto does,
  /// and from then on every text and key wait as it comes, from whatever
  /// thread writes this console: `target` prints it in its place, as the
  /// first of the texts still to be shown.
  void relayTo(Console& target);

  /// What was kept: standard output alone, the error stream alone, both as
  /// they were written, and how many key waits there were.
  std::string outText() const;
  std::string errText() const;
  std::string allText() const;
  int keyWaits() const;

private:
  // A fixed text is kept apart from other bytes, so that a replay hands it
  // on as a fixed text, already in the form both consoles give it; a name
  // likewise, to be written as a name.
  enum class EntryKind : unsigned char {
    Out,
    Err,
    OutText,
    ErrText,
    ErrName,
    KeyWait
  };
  // Each kept entry is a header byte, then its bytes: the kind in the high
  // three bits, in the low five the size when it is below kLongEntry, else
  // kLongEntry and the size in seven-bit groups, lowest first, the high bit
  // set on all but the last.
  static constexpr unsigned kKindShift = 5;
  static constexpr unsigned kLongEntry = 31;
  // Whatever may write a relayable console, and where it relays to.
  struct Relay {
    std::mutex lock;
    Console* target = nullptr;
  };

  static std::string_view formOf(const ConsoleText& text, TextForm form) {
    return form == TextForm::Utf8 ? text.utf8 : text.gbk;
  }
  // Keeps, relays or writes one entry.
  void put(EntryKind kind, std::string_view bytes);
  void keep(EntryKind kind, std::string_view bytes);
  void putLive(EntryKind kind, std::string_view bytes);
  // Calls `each(kind, bytes)` for every kept entry, in order.
  template <typename Each> void forEachEntry(Each&& each) const;
  void write(std::FILE* stream, std::string_view bytes);
  void flushStream(std::FILE* stream);
  void writeText(std::FILE* stream, const StreamOutput& output,
                 std::string_view formed);
  std::string keptText(bool out, bool err) const;

  Mode mode_ = Mode::Kept;
  bool waitsForKeys_ = true;
  bool showsProgress_ = true;
  TextForm outForm_ = TextForm::Gbk;
  TextForm errForm_ = TextForm::Gbk;
  bool outWide_ = false; // a live stream written through the wide call
  bool errWide_ = false;
  bool writeFailed_ = false;
  std::string kept_;
  std::unique_ptr<Relay> relay_; // only on a relayable console
};

/// Puts both standard streams into byte mode, so that texts pass unchanged,
/// and makes a write that the system refuses (to a closed pipe, past a
/// file-size limit) fail with an error that the caller sees, instead of a
/// signal that ends the process.
void initConsole();

/// How a live console is to write `stream` (stdout or stderr). POSIX: UTF-8
/// when the stream is a terminal and the character set of the user's
/// locale (setlocale(LC_ALL, ""), then nl_langinfo(CODESET)) is UTF-8, else
/// GBK; the locale is set back to "C" afterwards. Windows: GBK, through the
/// wide-character call when the stream is a console.
StreamOutput liveStreamOutput(std::FILE* stream);

/// Writes a fixed text's GBK bytes to the console of `stream` through the
/// wide-character call, converted from code page 936; false when that fails.
/// Only for a stream that liveStreamOutput found to be a Windows console.
[[nodiscard]] bool writeWideConsole(std::FILE* stream, std::string_view gbk);

/// The bytes of a name on a stream that is no Windows console. POSIX: the
/// name as it is. Windows: the GBK of the name's UTF-8 text, each character
/// that GBK lacks written `?`.
std::string nameBytes(std::string_view name);

/// Writes a name, UTF-8, to the console of `stream` through the
/// wide-character call; false when that fails. Only for a stream that
/// liveStreamOutput found to be a Windows console.
[[nodiscard]] bool writeWideConsoleName(std::FILE* stream,
                                        std::string_view name);

/// How many processes share this process's console: 1 when it is the only
/// one, as a double-clicked program or a folder dropped on it gives (Windows,
/// GetConsoleProcessList). 0 when that cannot be told: no console, a call
/// that fails, and POSIX, which has no such count.
unsigned consoleProcessCount();

/// Waits for one key press without echo and without Enter when standard
/// input is a terminal; returns at once when it is not (a file, a pipe,
/// closed). The caller flushes the console first.
void waitForKeyPress();

} // namespace morvane

#endif // PLATFORM_CONSOLE_H_
