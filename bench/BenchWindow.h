#pragma once
// The started program's main window in a temporary program folder, for
// benchmarks of whole passes; shut down as the program does.
#include <QTemporaryDir>
#include <memory>

#include "core/uSettingLoader.h"
#include "shell/uCmdArgs.h"
#include "shell/uGlobal.h"
#include "shell/uMainForm.h"

struct TBenchWindow {
  QTemporaryDir Dir;
  std::unique_ptr<TMainForm> Window;
  TBenchWindow() {
    TSettingLoad::ProgramFolder = Dir.path().toStdString();
    TSettingLoad::ConfigFolder = Dir.path().toStdString() + "/config";
    TCmdArgs::Args.clear();
    Window = std::make_unique<TMainForm>();
    TGlobal::GlobalInit();
    MainForm->show();
  }
  ~TBenchWindow() {
    TGlobal::Done(std::move(Window));
    TSettingLoad::ProgramFolder.clear();
    TSettingLoad::ConfigFolder.clear();
  }
};
