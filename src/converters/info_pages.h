// Info pages: "info_pages.txt" to module_info_pages.py; covered by
// tests/converters/info_pages_test.cpp.
#ifndef CONVERTERS_INFO_PAGES_H_
#define CONVERTERS_INFO_PAGES_H_

#include "converters/line_fields.h"
#include "modfile/module_frame.h"
#include "modfile/module_text.h"
#include "platform/console.h"

#include <string_view>
#include <vector>

namespace morvane {

/// The module text file that this converter reads.
inline constexpr std::string_view kInfoPagesFile = "info_pages.txt";

/// The frame of module_info_pages.py.
extern const ModuleFrame kInfoPagesFrame;

/// One info page, every field as read. The fields are views into the info
/// pages file's text, which the run keeps as long as the records.
struct InfoPageRecord {
  std::string_view id; // token 0 less "ip_"; whole when it lacks it
  std::string_view name;
  std::string_view text;
  /// Whether the text began with a line break, so that its rest stands on
  /// the next line (`text`).
  bool textAfterLineBreak = false;

  bool operator==(const InfoPageRecord&) const = default;
};

template <> struct RecordListOf<InfoPageRecord> {
  using Type = KeptRecords<InfoPageRecord>;
};

/// Loads the text of an info pages file into `pages`: the header and count
/// lines, then one line of three fields per page. A page's text, in which
/// the build keeps line breaks, may be empty or begin with one: the page
/// line then holds two tokens and the blank before the text, and the next
/// line, when it holds no blank, is the rest of the text. A page line of
/// two tokens without that blank (which no module value leaves out), a line
/// of other tokens or an id without its prefix gets the malformed-line
/// warning and keeps its place; the count line is checked against the pages
/// found, which are kept. Never ends the run.
[[nodiscard]] LoadStatus loadInfoPagesText(std::string_view text,
                                           Console& console,
                                           KeptRecords<InfoPageRecord>& pages);

/// Writes module_info_pages.py into `folder`; false when it failed.
bool writeInfoPages(OutputFolder& folder,
                    const KeptRecords<InfoPageRecord>& pages, Console& console);

} // namespace morvane

#endif // CONVERTERS_INFO_PAGES_H_
