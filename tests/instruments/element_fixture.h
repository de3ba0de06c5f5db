#pragma once
// The test host with its sheets, a channel store and the small test
// elements.
#include "instruments/element_host.h"
#include "instruments/test_elements.h"

class ElementEnv : public ElementEnvBase {
 protected:
  void MakeSheets() override {
    Host = new TTestHost();
    Host->show();
  }
  void FreeSheets() override {
    delete Host;
    Host = nullptr;
  }

  TTestHost* Host = nullptr;
};
