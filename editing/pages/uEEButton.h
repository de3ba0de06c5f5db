#pragma once
#include "editing/uEEPage.h"

// The button's page. The free text and free number rows show only in the
// mode that sends them.
class TEEButton final : public TEEPage {
 public:
  enum : int { IdPosition = 1, IdSize, IdMode, IdFreeText, IdFreeNumber };

  TEEButton();
  // Shows the row the instrument's mode sends and restacks the page.
  void ModeChanged(TFLObject* Instrument);
};

// The one builder, registered with the hub.
TEEButton& EEButton();
void RegisterButtonPage();
