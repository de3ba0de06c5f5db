#pragma once
// Answers every font dialog that opens while it lives, as a user would:
// notes the font the dialog opened on, then works its controls as asked
// (nothing by default) and presses OK, or cancels.
#include <QFontDialog>
#include <QTimer>
#include <functional>
#include <initializer_list>
#include <vector>

// What the user does in the open dialog before OK or Cancel.
using TFontDialogAction = std::function<void(QFontDialog&)>;

class TFontDialogAnswer {
 public:
  explicit TFontDialogAnswer(TFontDialogAction Act = {}, bool Confirm = true);
  // The fonts the dialogs opened on (what their lists showed), in order.
  std::vector<QFont> Opened;

 private:
  TFontDialogAction FAct;
  bool FConfirm;
  QTimer FTimer;
};

// The dialog's three lists, as they stand from left to right.
enum class TFontList { Face, Style, Size };

struct TFontPick {
  TFontList List;
  QString Text;
};

// Clicks each entry in its list, in order, as the user picks a face, a
// style or a size; a missing entry fails the test.
TFontDialogAction PickInFontLists(std::initializer_list<TFontPick> Picks);

// Ticks the dialog's "underline" box.
void TickFontUnderline(QFontDialog& Dialog);
