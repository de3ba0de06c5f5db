/*
 * Saves the channel comments to the project file and reads them back. RegisterFileSet hands both
 * functions to the file section as callbacks, and each works directly on the channel store.
 */
#include "core/uChannelComments.h"

#include "core/uConvert.h"
#include "core/uFileLoader.h"
#include "core/uTerminal.h"

TFLSet* TChannelComments::RegisterFileSet() {
  TFLSet* Set = TFLSet::Create(sFLChannelCommentSection);
  Set->SetCustomIO(&TChannelComments::SaveComments, &TChannelComments::LoadCommentLine);
  return Set;
}

void TChannelComments::SaveComments() {
  if (!Terminal) return;
  // Channel 0 is the console's and never carries a saved comment.
  for (int N = FirstChannel; N <= LastChannel; ++N) {
    const std::string& Comment = Terminal->Kanal[size_t(N)].Comment;
    if (!Comment.empty()) TFileLoad::WriteLine(std::to_string(N) + ' ' + Comment);
  }
}

void TChannelComments::LoadCommentLine(std::string& Line) {
  if (!Terminal) return;
  // Only the first blank splits the line: "12 Oven left" gives channel 12 and "Oven left".
  const size_t Blank = Line.find(' ');
  if (Blank == std::string::npos || Blank == 0) return;
  bool OK = false;
  const int N = StrToIntCheck(std::string_view(Line).substr(0, Blank), OK);
  if (!OK || N < FirstChannel || N > LastChannel) return;
  Terminal->Kanal[size_t(N)].Comment = Line.substr(Blank + 1);
}
