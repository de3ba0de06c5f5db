#pragma once
#include <string>

class TFLSet;

// The project-file section of the channel comments: one line per commented
// channel 1 to 999, its number, one blank and the comment. The comments live
// in the channel store (TKanal::Comment).
class TChannelComments {
 public:
  static constexpr int FirstChannel = 1;
  static constexpr int LastChannel = 999;

  // Registers "LXCHANNELCOMMENT" with its own line writer and reader.
  static TFLSet* RegisterFileSet();
  static void SaveComments();
  static void LoadCommentLine(std::string& Line);
};
