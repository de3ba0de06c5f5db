#pragma once
// Whole pictures of instruments and sheets, drawn as the Run page draws
// them, compared with reference PNGs kept beside the tests.
//
// A case is a project text: it is loaded with the real instrument kinds onto
// the real sheets, compiled, given values on its channels (and a time chart
// its samples at injected times), then the first instrument (or the sheet)
// is grabbed. The references live in tests/pictures/refs; with
// LUMATRA_PICTURES_REWRITE=1 a run writes every picture that differs (or is
// missing) there instead of failing. LUMATRA_PICTURES_REFS names another
// folder for the references.
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace pictures {

struct TCase {
  std::string Name;                 // file name of the reference, without ".png"
  std::string Text;                 // the project text
  std::vector<std::string> Values;  // commands sent after compiling, e.g. "#1F37"
  int Ticks = 0;                    // time chart samples, one second apart
  bool Sheet = false;               // grab the sheet instead of the first instrument
  // Left clicks on the instrument after its first paint, at these fractions
  // of its width and height.
  std::vector<std::pair<double, double>> Clicks = {};
};

// One instrument section: Keys replaced or added by State, key by key
// (lines "key value"; a key of State replaces that of Keys where it stands).
std::string Section(const std::string& Header, const std::string& Keys, const std::string& State);
// A project of one sheet with the given sections after it.
std::string Project(const std::string& Sections);

// Draws every case and compares it with its reference; a difference is a
// failure naming the pictures written for it.
void CheckAll(const std::vector<TCase>& Cases);

// Draws one case; a null picture when it could not be loaded.
QImage Draw(const TCase& Case);

}  // namespace pictures
