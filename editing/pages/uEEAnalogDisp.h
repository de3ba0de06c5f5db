#pragma once
#include "editing/uEEPage.h"

// The analog display's property page. The mode shows the input or output
// rows (or both) and enables "Schritte Schieber" with the output.
class TEEAnalogDisp : public TEEPage {
 public:
  enum : int { IdName = 1, IdOutName, IdInput, IdOutput, IdMode, IdOrientation, IdSteps, IdPosition, IdSize };

  TEEAnalogDisp();
  // The rows the instrument's mode shows, the slider steps enabled, restacked.
  void ModeChanged(TFLObject* Object);
  void ModeChangedAndRedraw(TFLObject* Object);
  // Redraws the frames, then reloads the page (the size follows the turn);
  // what the orientation row's rule runs.
  void OrientationChanged(TFLObject* Object);
};

TEEAnalogDisp& EEAnalogDisp();
void RegisterAnalogDispPage();
