// The kept console: fixed texts in the forms it was given, other bytes as
// they are, and a replay that hands on every piece and key wait in order.
#include "modfile/messages.h"
#include "platform/console.h"
#include "support/expected_console.h"

#include <gtest/gtest.h>
#include <string>

namespace morvane {
namespace {

constexpr std::string_view kDoneUtf8 = "\xe5\xae\x8c\xe6\x88\x90"; // 完成

TEST(Console, GivesFixedTextsEachStreamsFormAndOtherBytesAsTheyAre) {
  struct Case {
    TextForm outForm;
    TextForm errForm;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {TextForm::Gbk, TextForm::Gbk, std::string(kDoneText) + "\xc4\xe3",
       std::string(kDoneText) + "7"},
      {TextForm::Utf8, TextForm::Gbk, std::string(kDoneUtf8) + "\xc4\xe3",
       std::string(kDoneText) + "7"},
      {TextForm::Gbk, TextForm::Utf8, std::string(kDoneText) + "\xc4\xe3",
       std::string(kDoneUtf8) + "7"},
  };
  for (const Case& c : cases) {
    Console console(c.outForm, c.errForm);
    console.out(kDone);
    console.err(kDone);
    console.out("\xc4\xe3"); // bytes that are no fixed text stay as they are
    console.err("7");
    EXPECT_EQ(console.outText(), c.out);
    EXPECT_EQ(console.errText(), c.err);
    EXPECT_FALSE(console.writeFailed());
  }
}

TEST(Console, ReplaysTextsAndKeyWaitsInOrderAndEmptiesItself) {
  Console target(TextForm::Utf8, TextForm::Gbk);
  target.out("before ");
  Console task = target.keptLikeThis();
  task.out(kDone);
  task.out(" 12 ");
  task.err(kDone);
  task.waitForKey();
  task.out(kDone);
  task.err("\n");
  task.replayInto(target);

  const std::string done(kDoneUtf8);
  EXPECT_EQ(target.outText(), "before " + done + " 12 " + done);
  EXPECT_EQ(target.errText(), std::string(kDoneText) + "\n");
  EXPECT_EQ(target.allText(),
            "before " + done + " 12 " + std::string(kDoneText) + done + "\n");
  EXPECT_EQ(target.keyWaits(), 1);
  EXPECT_EQ(task.allText(), "");
  EXPECT_EQ(task.keyWaits(), 0);
}

// A relayed console hands on what it kept, then each text as it comes, in
// the order of both; it keeps nothing itself.
TEST(Console, RelaysWhatItKeptAndThenEachTextAsItComes) {
  Console target(TextForm::Utf8, TextForm::Gbk);
  target.out("a");
  Console task = target.relayableLikeThis();
  task.out(kDone);
  task.err("b");
  task.relayTo(target);
  const std::string kept = std::string("a").append(kDoneUtf8).append("b");
  EXPECT_EQ(target.allText(), kept);
  task.waitForKey();
  task.out(std::string(40, 'c')); // longer than an entry's header holds
  task.errName("d");
  EXPECT_EQ(task.allText(), "");
  EXPECT_EQ(target.allText(), kept + std::string(40, 'c') + "d");
  EXPECT_EQ(target.errText(), "bd");
  EXPECT_EQ(target.keyWaits(), 1);
}

} // namespace
} // namespace morvane

namespace morvane {
namespace {

TEST(Console, KeepsANameOnTheErrorStreamAndReplaysItInItsPlace) {
  Console target;
  Console task = target.keptLikeThis();
  task.err(kFolderNotFound);
  task.errName("\xe6\xa8\xa1\xe7\xbb\x84"); // 模组, as a POSIX name's bytes
  task.err("\n");
  task.out(kDone);
  task.replayInto(target);
  // 错误：找不到文件夹 , then the name as it was given.
  const std::string err = "\xb4\xed\xce\xf3\xa3\xba\xd5\xd2\xb2\xbb\xb5\xbd"
                          "\xce\xc4\xbc\xfe\xbc\xd0 "
                          "\xe6\xa8\xa1\xe7\xbb\x84\n";
  EXPECT_EQ(target.errText(), err);
  EXPECT_EQ(target.allText(), err + std::string(kDoneText));
}

} // namespace
} // namespace morvane
