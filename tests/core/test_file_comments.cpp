// The channel comments' section of the project file, on the real channel store.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/uChannelComments.h"
#include "core/uTerminal.h"
#include "file_test_support.h"

namespace {

// Tests saving and loading of the channel comments against a real TTerminal. The fixture creates
// the store, makes it reachable through the global Terminal, which the section code works on, and
// registers the section. Save writes the project file and returns its bytes, while LoadText feeds
// text to the reader. TearDown clears Terminal because the store is destroyed with the fixture.
class ChannelComments : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFileLoad();
    ASSERT_TRUE(Dir.isValid());
    TFileLoad::ProjectFile = (Dir.path() + "/p.visu").toStdString();
    Store = std::make_unique<TTerminal>();
    Terminal = Store.get();
    TChannelComments::RegisterFileSet();
  }
  void TearDown() override {
    Terminal = nullptr;
    ResetFileLoad();
  }

  std::string Save() {
    EXPECT_TRUE(TFileLoad::SaveProject());
    return ReadBytes(QString::fromStdString(TFileLoad::ProjectFile));
  }
  std::string& Comment(int N) { return Terminal->Kanal[size_t(N)].Comment; }

  QTemporaryDir Dir;
  std::unique_ptr<TTerminal> Store;
};

TEST_F(ChannelComments, OneLinePerCommentedChannelInAscendingOrder) {
  EXPECT_EQ(Save(), "LXCHANNELCOMMENT\n");
  Comment(12) = "Temperatur Kessel  ";
  Comment(1) = "Sollwert";
  Comment(0) = "never saved";
  Comment(999) = " leading blank";
  Comment(500) = "two\nlines";
  // Channel 0 is left out, trailing blanks are cut and a line break becomes a blank. The leading
  // blank of channel 999 is kept, hence the two blanks after its number.
  EXPECT_EQ(Save(),
            "LXCHANNELCOMMENT\n"
            "1 Sollwert\n"
            "12 Temperatur Kessel\n"
            "500 two lines\n"
            "999  leading blank\n");
}

TEST_F(ChannelComments, ReaderTakesNumberedLinesOfChannelsOneTo999) {
  struct Case {
    const char* Line;
    int Channel;  // 0: no channel changes
    const char* Comment;
  };
  const Case Cases[] = {
      {"1 Sollwert", 1, "Sollwert"},
      {"12 Temperatur Kessel", 12, "Temperatur Kessel"},
      {"999 last", 999, "last"},
      {"5  two blanks ", 5, " two blanks "},
      {"7 ", 7, ""},
      {"3 "
       "\xE4\xB8\xAD"
       " and a very long comment well beyond twenty-six bytes",
       3, "\xE4\xB8\xAD and a very long comment well beyond twenty-six bytes"},
      {" 5 indented", 0, ""},
      {"0 console", 0, ""},
      {"1000 beyond", 0, ""},
      {"-1 negative", 0, ""},
      {"+4 plus", 0, ""},
      {"abc def", 0, ""},
      {"8", 0, ""},
      {"9\ttab", 0, ""},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Line);
    Terminal->ClearComments();
    // Old comments show both outcomes: "7 " must clear channel 7, while the refused " 5 indented"
    // must leave channel 5 as it was.
    for (int N : {3, 5, 7}) Comment(N) = "old";
    LoadText(std::string("LXCHANNELCOMMENT\n") + C.Line + "\n");
    // Goes through all channels, so that a comment stored under a wrong number is found too.
    for (int N = 0; N < int(TTerminal::ChannelCount); ++N) {
      const bool Had = N == 3 || N == 5 || N == 7;
      const std::string Want = N == C.Channel ? C.Comment : Had ? "old" : "";
      ASSERT_EQ(Comment(N), Want) << "channel " << N;
    }
  }
}

TEST_F(ChannelComments, CommentsSurviveASaveAndLoad) {
  Comment(1) = "Sollwert";
  // The literal is split because an e directly after \x9F would be read as part of the hexadecimal
  // escape.
  Comment(42) =
      "Gr\xC3\xB6\xC3\x9F"
      "e \"x\"";
  const std::string First = Save();
  Terminal->ClearComments();
  ASSERT_TRUE(TFileLoad::LoadProject());
  EXPECT_EQ(Comment(1), "Sollwert");
  EXPECT_EQ(Comment(42),
            "Gr\xC3\xB6\xC3\x9F"
            "e \"x\"");
  EXPECT_EQ(Save(), First);
}

}  // namespace
