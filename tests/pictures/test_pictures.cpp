// Every instrument kind in the states a user sets, the sheet's background
// in its picture modes, and the charts' axis labels: whole pictures against
// the references in refs/ (see picture_world.h; tools/rewrite_pictures.sh
// writes them anew).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pictures/picture_world.h"

namespace {

using pictures::Project;
using pictures::Section;
using pictures::TCase;

// A second face and size for the labels.
const std::string Font2 = "font name=\"DejaVu Serif\" size=12 color=$00800000 style=bold\n";
// The picture depends on this face being installed: Qt puts another in its place without an error,
// and the comparison then fails.
const std::string Font2Cjk = "font name=\"WenQuanYi Micro Hei\" size=11 color=$00004000\n";

// One variation of a kind. Name ends the reference's file name, Keys are lines laid over the base
// section, and Values are commands without the closing semicolon, which Draw adds.
struct TState {
  std::string Name;
  std::string Keys;
  std::vector<std::string> Values = {};
};

// The cases of one kind: its section with the base keys, changed by each state.
std::vector<TCase> KindCases(const std::string& Prefix, const std::string& Header, const std::string& Base,
                             const std::vector<TState>& States) {
  std::vector<TCase> Cases;
  for (const TState& S : States) {
    // Ticks, Sheet and Clicks keep their defaults here; callers that need them set them on the
    // finished cases.
    TCase C;
    // Prefix "led" and state "v1" give "led-v1", compared with led-v1.png. Names must be unique
    // over all tests: two cases of one name would share a reference, and a rewrite would keep the
    // later picture.
    C.Name = Prefix + "-" + S.Name;
    // "default" is a new instrument as the menu makes it: only its source.
    C.Text = Project(S.Name == "default" ? Section(Header, "", S.Keys) : Section(Header, Base, S.Keys));
    C.Values = S.Values;
    Cases.push_back(std::move(C));
  }
  return Cases;
}

// Values at 0, 37 and 100 % of 0..100, above and below the range.
std::vector<TState> ValueStates(const std::string& Channel = "#1") {
  // The keys stay empty, so these states change only the value and leave the base section as it
  // is. They suit a base whose scale runs from 0 to 100; 150 and -20 then lie outside it at either
  // end.
  return {{"v0", "", {Channel + "F0"}},
          {"v37", "", {Channel + "F37"}},
          {"v100", "", {Channel + "F100"}},
          {"above", "", {Channel + "F150"}},
          {"below", "", {Channel + "F-20"}}};
}

// Appends B to a copy of A. A braced list alone cannot be an operand of +, which is why the
// callers spell out std::vector<TState> in front of theirs.
std::vector<TState> operator+(std::vector<TState> A, const std::vector<TState>& B) {
  A.insert(A.end(), B.begin(), B.end());
  return A;
}

// The pointer is drawn at both ends of the scale, between its marks and beyond it, then in the
// other direction and the other modes. A state that turns the display also sets a size, so that
// the vertical scale gets a tall box.
TEST(Pictures, AnalogDisplay) {
  // The range 0 to 100 is what the values of ValueStates refer to. A state can override any of
  // these lines by naming its key again.
  const std::string Base =
      "source \"#1\"\nminScale 0\nmaxScale 100\nspacing 10\nsubspacing 2\nshowNumeric true\nscaleLabeling true\n";
  // Ends with a line break on purpose: Font2 and further keys are appended to it, and without the
  // break the first of them would run into the showUnit line.
  const std::string Labels = "denom \"Druck\"\nunit \"bar\"\nshowName true\nshowSource true\nshowUnit true\n";
  // The mode cases take a second channel: "inout" sends 37 on #1 and 60 on #2, two values far
  // enough apart to tell them from each other, while "out-vert" sends on #2 alone. "default" sends
  // nothing and shows the display before its first value.
  pictures::CheckAll(KindCases(
      "analogdisp", "LXANALOGDISP", Base,
      std::vector<TState>{{"default", "source \"#1\""}, {"size", "size x=300 y=60", {"#1F37"}}} + ValueStates() +
          std::vector<TState>{
              {"labels", Labels, {"#1F37"}},
              {"font2", Labels + Font2 + "size x=260 y=70\ndecimal 2\nfixedDecimal true", {"#1F37.5"}},
              {"vert", Labels + "orientation vert\nsize x=90 y=220", {"#1F37"}},
              {"vert-v100", "orientation vert\nsize x=60 y=200", {"#1F100"}},
              {"inout",
               Labels + "mode inOut\noutDenom \"Soll\"\noutSource \"#2\"\nshowOutName true\nshowOutSource true\n"
                        "size x=260 y=80",
               {"#1F37", "#2F60"}},
              {"out-vert", "mode out\noutSource \"#2\"\norientation vert\nsize x=90 y=220", {"#2F37"}},
              {"thick",
               "thickness 3\nsubThickness 2\nneedleColor $00008000\nscaleColor $00800000\n"
               "scaleBckGndColor $00E0E0FF\nsize x=260 y=60",
               {"#1F63"}},
          }));
}

TEST(Pictures, Bargraph) {
  // The input key is inSource here, not source, so the default state has to name it that way too.
  const std::string Base = "inSource \"#1\"\nminScale 0\nmaxScale 100\nstepQty 10\nshowMarks true\n";
  const std::string Labels = "denom \"Pegel\"\nunit \"%\"\nshowName true\nshowSource true\nshowUnit true\n";
  // 37 falls on no tenth of the range and on no quarter, so the pictures with stepQty 10 and with
  // stepQty 4 both fix how a value between two steps is shown. "steps" replaces the stepQty line
  // of the base where it stands.
  pictures::CheckAll(KindCases(
      "bargraph", "LXBarGraph", Base,
      std::vector<TState>{{"default", "inSource \"#1\""}, {"size", "size x=70 y=160", {"#1F37"}}} + ValueStates() +
          std::vector<TState>{
              {"labels", Labels + "size x=90 y=160", {"#1F37"}},
              {"horz", Labels + "orientation horz\nsize x=220 y=60", {"#1F37"}},
              {"horz-v100", "orientation horz\nsize x=200 y=40", {"#1F100"}},
              {"steps", "stepQty 4\nstepClearance 3\nclearance x=6 y=6\nsize x=60 y=150", {"#1F37"}},
              {"colors", "lightColor $0000C000\ndarkColor $00303030\nbckGndColor $00FFFFFF", {"#1F37"}},
              {"out", "mode out\noutSource \"#2\"\nsize x=60 y=150", {"#2F37"}},
              {"effects", "effectA true\neffectB true\nsize x=60 y=150", {"#1F63"}},
              {"inout", "mode inOut\noutSource \"#2\"\nsize x=70 y=160", {"#1F37"}},
          }));
}

// ValueStates is not used, as this kind has no scale to leave. What matters instead is the form of
// the number: its digits, its sign and its rounding.
TEST(Pictures, NumericDisplay) {
  // Two fixed decimals apply to the states that do not set their own; "free" takes both settings
  // back.
  const std::string Base = "source \"#1\"\ndecimal 2\nfixedDecimal true\n";
  const std::string Labels = "denom \"Temperatur\"\nunit \"C\"\nshowName true\nshowSource true\nshowUnit true\n";
  // 37.125 lies exactly between 37.12 and 37.13 and is exact in binary, so "v37" fixes which way a
  // half is rounded. "large" needs nine correct digits: held in single precision, 123456789 would
  // read 123456792.
  pictures::CheckAll(KindCases("numericdisp", "LXNUMERICDISP", Base,
                               std::vector<TState>{{"default", "source \"#1\""},
                                                   {"size", "size x=300 y=60", {"#1F37"}},
                                                   {"v0", "", {"#1F0"}},
                                                   {"v37", "", {"#1F37.125"}},
                                                   {"v100", "", {"#1F100"}},
                                                   {"large", "", {"#1F123456789"}},
                                                   {"negative", "", {"#1F-20.5"}},
                                                   {"labels", Labels, {"#1F37"}},
                                                   {"font2", Labels + Font2 + "size x=260 y=60", {"#1F37"}},
                                                   {"free", "decimal 0\nfixedDecimal false", {"#1F37.25"}}}));
}

// This kind shows what is to be sent, so the number comes from edittext in the section and no case
// sends a command.
TEST(Pictures, NumericOutput) {
  // The 37 stays in the states that leave edittext alone, such as "labels" and "colors", so that
  // they show a number as well.
  const std::string Base = "source \"#1\"\nedittext \"37\"\n";
  const std::string Labels = "denom \"Sollwert\"\nunit \"V\"\nshowName true\nshowSource true\nshowUnit true\n";
  // "intonly" repeats the 37 of the base, so its picture can differ from the plain one only
  // through intOnly.
  pictures::CheckAll(KindCases("numericout", "LXNUMERICOUT", Base,
                               {{"default", "source \"#1\""},
                                {"size", "size x=300 y=60"},
                                {"v0", "edittext \"0\""},
                                {"v100", "edittext \"100\""},
                                {"labels", Labels},
                                {"font2", Labels + Font2 + "size x=260 y=60"},
                                {"intonly", "intOnly true\nedittext \"37\""},
                                {"colors", "bckGndColor $00E0FFFF\nframeColor $00800000\nframewidth 3"}}));
}

// The command letter decides what arrives: "#1SHallo" carries a text, "#1F37" a number. Both must
// come out in the same label.
TEST(Pictures, RemoteLabel) {
  // initVal is what the label holds before a command comes; "size" and "colors" send none.
  // "default" leaves the base out and so has no initVal either.
  const std::string Base = "source \"#1\"\ninitVal \"leer\"\n";
  // "font-cjk" shows the same "Hallo" as "font2", so the two differ by face, size, colour and box,
  // not by the text. "long" keeps the usual box, to fix how a text is cut that does not fit.
  pictures::CheckAll(KindCases("remotelabel", "LXREMOTELABEL", Base,
                               {{"default", "source \"#1\""},
                                {"size", "size x=300 y=60"},
                                {"text", "", {"#1SHallo"}},
                                {"number", "", {"#1F37"}},
                                {"long", "", {"#1SEin langer Text, der nicht in das Feld passt"}},
                                {"font2", Font2 + "size x=260 y=60", {"#1SHallo"}},
                                {"font-cjk", Font2Cjk + "size x=260 y=50", {"#1SHallo"}},
                                {"colors", "bckGndColor $00C0FFC0\nframeColor $00008000\nframewidth 2"}}));
}

// As with the numeric output, the text stands in the section and nothing is sent to the channel.
TEST(Pictures, StringSend) {
  // "empty" replaces this edittext with an empty one. Leaving the key out of the state would keep
  // "Start".
  const std::string Base = "source \"#1\"\nedittext \"Start\"\n";
  const std::string Labels = "denom \"Befehl\"\nshowName true\nshowSource true\n";
  // "long" sets no size, so the text overflows the field at the width the instrument has by
  // itself.
  pictures::CheckAll(KindCases("stringsend", "LXSTRINGSEND", Base,
                               {{"default", "source \"#1\""},
                                {"size", "size x=300 y=60"},
                                {"empty", "edittext \"\""},
                                {"labels", Labels},
                                {"font2", Labels + Font2 + "size x=260 y=60"},
                                {"colors", "editBackColor $00C0FFFF\nbckGndColor $00E0E0E0"},
                                {"long", "edittext \"Ein langer Befehl, der nicht in das Feld passt\""}}));
}

// None of the cases clicks, so the button is drawn as it stands before it is pressed.
TEST(Pictures, Button) {
  const std::string Base = "source \"#1\"\n";
  // The key for the name is showDenom for this kind, while the displays above use showName. Labels
  // copied from one test to another need this checked.
  const std::string Labels = "denom \"Start\"\nshowDenom true\nshowSource true\n";
  // The two free modes need their own key beside mode: freeText takes a quoted text, freeNumber a
  // bare number.
  pictures::CheckAll(KindCases("button", "LXBUTTON", Base,
                               {{"default", "source \"#1\""},
                                {"size", "size x=160 y=60"},
                                {"labels", Labels},
                                {"font2", Labels + Font2 + "size x=160 y=60"},
                                {"freetext", Labels + "mode freeText\nfreeText \"Los\""},
                                {"freenumber", Labels + "mode freeNumber\nfreeNumber 37"},
                                {"frame", "frameColor $000000FF\nframewidth 3"}}));
}

// Besides its looks, the switch is tested as it follows a channel: controlSource names #3, apart
// from the #1 it sends on, and the commands go to #3.
TEST(Pictures, Switch) {
  // Captions count from 0, so switchQty 3 goes with caption0 to caption2. The two must change
  // together, as "dip-vert-on" does when it raises the number to 4 and adds caption3.
  const std::string Base =
      "source \"#1\"\nswitchQty 3\ncaption0 \"Aus\"\ncaption1 \"Ein\"\ncaption2 \"Auto\"\norientation horz\nsize x=200 "
      "y=50\n";
  const std::string Labels = "denom \"Pumpe\"\nshowDenom true\nshowSource true\n";
  // "control-above" sends 100, far past the three positions. "dip-vert-on" sends 5, which is 0101
  // in four bits and 1010 read backwards, so the order of the bits is not left open.
  pictures::CheckAll(KindCases("switch", "LXSWITCH", Base,
                               {{"default", "source \"#1\""},
                                {"size", "size x=260 y=70"},
                                {"labels", Labels},
                                {"font2", Labels + Font2 + "size x=260 y=70"},
                                {"xor", "mode xor"},
                                {"dip", "mode dipSwitch"},
                                {"vert", Labels + "orientation vert\nsize x=90 y=160"},
                                {"init", "initVal 2"},
                                {"control0", "controlSource \"#3\"", {"#3F0"}},
                                {"control1", "controlSource \"#3\"", {"#3F1"}},
                                {"control-above", "controlSource \"#3\"", {"#3F100"}},
                                {"dip-vert-on",
                                 "mode dipSwitch\nswitchQty 4\ncaption3 \"Aus\"\norientation vert\nsize x=80 y=200\n"
                                 "controlSource \"#3\"",
                                 {"#3F5"}}}));
}

// Three kinds of lamp share one test. Their cases are gathered in one list and checked together;
// the prefixes led, blinkled and multiled keep the file names apart.
TEST(Pictures, Leds) {
  const std::string Labels = "denom \"Alarm\"\nshowDenom true\nshowSource true\n";
  // Three different colours, so the picture tells which one a value has chosen.
  const std::string LedBase =
      "source \"#1\"\ncolorQty 3\nledColor1 $000000FF\nledColor2 $0000FF00\nledColor3 $00FF0000\n";
  // The values 0 to 3 cover nothing and the numbers of the three colours; 37 and -1 fix what is
  // drawn outside them.
  std::vector<TCase> Cases = KindCases("led", "LXLED", LedBase,
                                       {{"default", "source \"#1\""},
                                        {"size", "size x=80 y=80", {"#1F1"}},
                                        {"v0", "", {"#1F0"}},
                                        {"v1", "", {"#1F1"}},
                                        {"v2", "", {"#1F2"}},
                                        {"v3", "", {"#1F3"}},
                                        {"above", "", {"#1F37"}},
                                        {"below", "", {"#1F-1"}},
                                        {"labels", Labels + "size x=80 y=70", {"#1F1"}},
                                        {"font2", Labels + Font2 + "size x=90 y=80", {"#1F2"}}});
  // A blink stays on for onTime: long enough that no timer ends it here.
  const std::string BlinkBase = "source \"#1\"\nonTime 1000\n";
  // "size" and "font2" send nothing and show the lamp before any signal. "v0" sends a 0, which is
  // not the same as sending nothing.
  const std::vector<TCase> Blink = KindCases("blinkled", "LXBLINKLED", BlinkBase,
                                             {{"default", "source \"#1\""},
                                              {"size", "size x=80 y=80"},
                                              {"v0", "", {"#1F0"}},
                                              {"v1", "", {"#1F1"}},
                                              {"labels", Labels + "size x=80 y=70", {"#1F1"}},
                                              {"font2", Labels + Font2 + "size x=90 y=80"},
                                              {"colors", "ledColor $00FF8000\nledOffColor $00201000", {"#1F1"}}});
  Cases.insert(Cases.end(), Blink.begin(), Blink.end());
  // Eight bits hold 0 to 255, which is where the values of the states below are chosen from.
  const std::string MultiBase = "source \"#1\"\nbits 8\nshowValue true\n";
  // 37 is 00100101, which reads differently backwards, and 255 sets every bit. 300 needs a ninth
  // bit, its lower eight being 44. For "bits16", 4660 is 0001 0010 0011 0100: four different
  // groups, so swapped bytes would show.
  const std::vector<TCase> Multi =
      KindCases("multiled", "LXMultiLED", MultiBase,
                std::vector<TState>{{"default", "source \"#1\""}, {"size", "size x=300 y=50", {"#1F37"}}} +
                    std::vector<TState>{{"v0", "", {"#1F0"}},
                                        {"v37", "", {"#1F37"}},
                                        {"v255", "", {"#1F255"}},
                                        {"above", "", {"#1F300"}},
                                        {"below", "", {"#1F-1"}},
                                        {"labels", Labels + "size x=240 y=60", {"#1F37"}},
                                        {"font2", Labels + Font2 + "size x=260 y=60", {"#1F37"}},
                                        {"bits4", "bits 4\nledColor $000000FF\nledOffColor $00000040", {"#1F5"}},
                                        {"bits16", "bits 16\nsize x=320 y=40", {"#1F4660"}}});
  Cases.insert(Cases.end(), Multi.begin(), Multi.end());
  pictures::CheckAll(Cases);
}

// The two pictures differ in colour, so a wrong choice shows at once. Values run from 0 past
// picQty, to fix what is shown for a number without a picture.
TEST(Pictures, PictureDisplay) {
  // The file names have no folder: Draw hands the environment's temporary folder to the loader,
  // and MakePictures has put the files there.
  const std::string Base = "source \"#1\"\npicQty 2\npicFile1 \"p1.png\"\npicFile2 \"p2.png\"\nsize x=120 y=90\n";
  const std::string Labels = "denom \"Ventil\"\nshowDenom true\nshowSource true\n";
  // The view modes all send 0, so only the scaling changes between them. The pictures are 48x36
  // and the box 120x90, both 4 to 3, a factor of 2.5 either way.
  pictures::CheckAll(KindCases("picture", "LXPICTURE", Base,
                               {{"default", "source \"#1\""},
                                {"size", "size x=200 y=150", {"#1F0"}},
                                {"v0", "", {"#1F0"}},
                                {"v1", "", {"#1F1"}},
                                {"v2", "", {"#1F2"}},
                                {"above", "", {"#1F37"}},
                                {"labels", Labels, {"#1F2"}},
                                {"font2", Labels + Font2, {"#1F2"}},
                                {"fit", "viewMode fit", {"#1F0"}},
                                {"stretch", "viewMode stretch", {"#1F0"}},
                                {"fixwidth", "viewMode fixWidth", {"#1F0"}},
                                {"fixheight", "viewMode fixHeight", {"#1F0"}},
                                {"orig", "viewMode orig", {"#1F0"}}}));
}

// The kinds drawn from picture files. None of the button, switch and slider cases sets a size, so
// their pictures also fix the size these kinds take by themselves.
TEST(Pictures, BitmapKinds) {
  const std::string Labels = "denom \"Motor\"\nshowDenom true\nshowSource true\n";
  // "images" has no keys of its own and shows the bare base. "default" drops the base and with it
  // the files, so it shows the button without pictures.
  std::vector<TCase> Cases =
      KindCases("bmpbutton", "LXBMPBUTTON",
                "source \"#1\"\nfileImageUp \"up.png\"\nfileImageDown \"down.png\"\nfileImageOver \"over.png\"\n",
                {{"default", "source \"#1\""},
                 {"images", ""},
                 {"labels", Labels},
                 {"font2", Labels + Font2},
                 {"freetext", Labels + "mode freeText\nfreeText \"Los\""},
                 {"frame", "frameColor $000000FF\nframewidth 3"}});
  // Each of the four files has its own colour, so the picture tells which one the switch has
  // chosen. No value is sent and nothing is clicked, so that is the one it starts with.
  const std::vector<TCase> Switch = KindCases(
      "bmpswitch", "LXBmpSwitch",
      "source \"#1\"\nfileImage1 \"s1.png\"\nfileImage2 \"s2.png\"\nfileImage3 \"s3.png\"\nfileImage4 \"s4.png\"\n",
      {{"default", "source \"#1\""},
       {"images", ""},
       {"labels", Labels},
       {"font2", Labels + Font2},
       {"freetext", Labels + "mode freeText\nfreeText \"Los\""},
       {"frame", "frameColor $000000FF\nframewidth 3"}});
  Cases.insert(Cases.end(), Switch.begin(), Switch.end());
  // Named because the click cases below build on the same section. The files go in pairs, a track
  // and a knob, given twice.
  const std::string SliderBase =
      "source \"#1\"\nfileImage1 \"track.png\"\nfileImage2 \"knob.png\"\nfileImage3 \"track.png\"\n"
      "fileImage4 \"knob.png\"\nminScale 0\nmaxScale 100\n";
  // "horz" keeps the upright 30x180 track file, so it shows how the slider treats that picture
  // when turned.
  const std::vector<TCase> Slider = KindCases("bmpslider", "LXBmpSlider", SliderBase,
                                              {{"default", "source \"#1\""},
                                               {"images", ""},
                                               {"labels", Labels},
                                               {"font2", Labels + Font2},
                                               {"horz", Labels + "orientation horz"},
                                               {"offsets", "endOffset1 10\nendOffset2 10\naxialOffset 4"},
                                               {"steps", "slideSteps 5\ndecimal 1\nfixedDecimal true"}});
  Cases.insert(Cases.end(), Slider.begin(), Slider.end());
  // The handle where a click puts it: near the ends and at about a third.
  const struct {
    const char* Name;
    const char* Keys;
    // Fractions of the element's width and height, counted from the top left corner. On the
    // upright slider 37 % from the bottom is therefore Y = 1 - 0.37 = 0.63, while the horizontal
    // one takes X = 0.37.
    double X, Y;
  } Clicks[] = {{"click-low", "", 0.5, 0.85},
                {"click-37", "", 0.5, 0.63},
                {"click-high", "", 0.5, 0.15},
                {"horz-click-37", "orientation horz", 0.37, 0.5}};
  // Built by hand, because a TState has no place for clicks.
  for (const auto& C : Clicks) {
    TCase Case;
    Case.Name = std::string("bmpslider-") + C.Name;
    // Without the animation the handle is at its new place when the picture is taken, not on its
    // way there. The case's own keys come last, so they win over these two.
    Case.Text = Project(Section("LXBmpSlider", SliderBase, std::string("showAnim false\nslideSteps 100\n") + C.Keys));
    // One click, as a pair inside the list of clicks.
    Case.Clicks = {{C.X, C.Y}};
    Cases.push_back(Case);
  }
  // trayMode false makes the icon an element on the sheet that can be grabbed. "default" leaves
  // out the base, so it has to repeat the line. The icon files count from 0, and iconQty must
  // match them.
  const std::vector<TCase> Tray = KindCases("trayicon", "LXTrayIcon",
                                            "source \"#1\"\ntrayMode false\nofflineIconFile \"i0.png\"\niconQty "
                                            "2\niconFile0 \"i0.png\"\niconFile1 \"i1.png\"\n",
                                            {{"default", "source \"#1\"\ntrayMode false"},
                                             {"icons", ""},
                                             {"size", "size x=220 y=60"},
                                             {"v0", "", {"#1F0"}},
                                             {"v1", "", {"#1F1"}},
                                             {"labels", Labels, {"#1F1"}}});
  Cases.insert(Cases.end(), Tray.begin(), Tray.end());
  pictures::CheckAll(Cases);
}

// The kinds hidden on the Run page unless hideInRun is off: their boxes.
TEST(Pictures, HelperKinds) {
  const std::string Labels = "denom \"Hilfe\"\nshowDenom true\n";
  // Needed in "default" as well as in the bases, since "default" is built without its base.
  const std::string Shown = "hideInRun false\n";
  std::vector<TCase> Cases;
  // Takes the list by value, so the result of KindCases can be passed in directly.
  const auto Add = [&Cases](std::vector<TCase> More) { Cases.insert(Cases.end(), More.begin(), More.end()); };
  // "labels" shows the name and both channels; "denom", "in" and "out" then show each of them
  // alone, so a shift of one line can be traced to its label.
  Add(KindCases("clock", "LXCLOCK", Shown + "inSource \"#1\"\noutSource \"#2\"\ninterval 1\n",
                {{"default", Shown},
                 {"size", "size x=220 y=80"},
                 {"labels", Labels + "showInSource true\nshowOutSource true"},
                 {"denom", Labels},
                 {"in", "showInSource true"},
                 {"out", "showOutSource true"}}));
  // "v1" and "v0" keep the keys of "labels", so that any difference between the three comes from
  // the value. The tones they may start go to the silent device.
  Add(KindCases("beep", "LXBEEP", Shown + "source \"#1\"\n",
                {{"default", Shown},
                 {"size", "size x=220 y=80"},
                 {"labels", Labels},
                 {"pulsed", Labels + "mode pulsed\nonTime 1"},
                 {"v1", Labels, {"#1F1"}},
                 {"v0", Labels, {"#1F0"}}}));
  // "small" gives a box of 60x30, to fix how the contents are cut when there is too little room.
  Add(KindCases("inout", "LXINOUT", Shown + "inSource \"#1\"\noutSource \"#2\"\n",
                {{"default", Shown},
                 {"size", "size x=220 y=80"},
                 {"labels", Labels},
                 {"v37", Labels, {"#1F37"}},
                 {"hidden-denom", "showDenom false"},
                 {"small", "size x=60 y=30"}}));
  // t.txt is the table of three rows that MakePictures writes. No value is sent, so these pictures
  // show the box alone and not a looked-up result.
  Add(KindCases("lut", "LXLUT", Shown + "filename \"t.txt\"\n",
                {{"default", Shown},
                 {"size", "size x=220 y=80"},
                 {"labels", Labels},
                 {"interpolate", Labels + "interpolate true"},
                 {"hidden-denom", "showDenom false"},
                 {"small", "size x=60 y=30"}}));
  // "channels" adds source2 and source3 beside the source line of the base. Section compares whole
  // keys, so "source2" does not replace "source".
  Add(KindCases("filerec", "LXFILEREC", Shown + "source \"#1\"\nfile \"record.dat\"\n",
                {{"default", Shown},
                 {"size", "size x=220 y=80"},
                 {"labels", Labels + "showSource true"},
                 {"channels", Labels + "channelQty 3\nsource2 \"#2\"\nsource3 \"#3\""},
                 {"hidden-denom", "showDenom false"},
                 {"small", "size x=60 y=30"}}));
  pictures::CheckAll(Cases);
}

// Output builds up line by line here, so the order of the commands in a state is part of the
// picture.
TEST(Pictures, Console) {
  // Without time stamps: those would follow the wall clock.
  const std::string Base = "source \"#1\"\ntimestamp false\nordinal false\nsize x=260 y=120\n";
  // No line break is missing at the end: "font2" appends its font line directly to this text.
  const std::string Labels = "denom \"Meldungen\"\nshowName true\nshowSource true\n";
  // "default" repeats timestamp false because it is built without the base; otherwise its picture
  // could change with every run. "many" sends five values into a limit of three lines, so two of
  // them have to go.
  pictures::CheckAll(KindCases("console", "LXCONSOLE", Base,
                               {{"default", "source \"#1\"\ntimestamp false"},
                                {"size", "size x=400 y=250", {"#1F37"}},
                                {"lines", "", {"#1F0", "#1F37", "#1F100", "#1SHallo"}},
                                {"ordinal", "ordinal true\nseparator \" | \"", {"#1F0", "#1F37", "#1F100"}},
                                {"labels", Labels, {"#1F37"}},
                                {"font2", Labels + Font2, {"#1F37", "#1SHallo"}},
                                {"many", "maxLineQty 3", {"#1F1", "#1F2", "#1F3", "#1F4", "#1F5"}},
                                {"colors",
                                 "bckGndColor $00FFFFFF\nfTagColor $000000FF\nfont name=\"DejaVu Sans Mono\" "
                                 "size=9 color=$00000000",
                                 {"#1F37"}}}));
}

// Chart sections: one curve on channel 1, relative time.
const std::string TimeChartBase =
    "curveQty 1\nsource1 \"#1\"\ncurve1Color $001C46F0\ncurve1Strength 1\ndutycycle 1\nuseTimeDate false\n"
    "showXAchsLabel true\nscaleTMin 0\nscaleTMax 60\nspacingX 6\naxisQty 1\naxis1ShowLabel true\naxis1Left true\n"
    "axis1YMin 0\naxis1YMax 100\naxis1YSpacing 5\ncurve1axis 1\nsize x=400 y=250\n";
// Used by the time chart and the XY chart alike. The spellings differ within one section,
// xAxisTitle but axis1Titel, and both must be kept as they are.
const std::string ChartLabels =
    "denom \"Verlauf\"\nunit \"V\"\nshowName true\nshowUnit true\nxAxisTitle \"Zeit\"\naxis1Titel \"Spannung\"\n";

// Ticks apply to the whole list, so cases that need another number of samples take a second call.
std::vector<TCase> TimeCases(const std::string& Prefix, const std::vector<TState>& States, int Ticks) {
  std::vector<TCase> Cases = KindCases(Prefix, "LXTIMECHART", TimeChartBase, States);
  for (TCase& C : Cases) C.Ticks = Ticks;
  return Cases;
}

// Twenty samples, one a second, fill the first third of the 60 s window. Their values go 37, 74,
// 11, 48 and so on, in steps of 37 modulo 100, ending at 40.
TEST(Pictures, TimeChart) {
  // Font2.substr(5) cuts off "font " and leaves the rest with its line break, so it can follow
  // another key: "xAxisLabelFont " and the rest make one whole line. A change to the start of
  // Font2 must keep those five characters.
  std::vector<TCase> Cases = TimeCases(
      "timechart",
      {{"default", "source1 \"#1\"\nuseTimeDate false"},
       {"size", "size x=500 y=300"},
       {"labels", ChartLabels},
       {"font2", ChartLabels + Font2 + "xAxisLabelFont " + Font2.substr(5) + "axis1ScaleFont " + Font2.substr(5)},
       {"colors",
        "bckGndColor $00FFFFFF\ncurveBackColor $00202020\ncurve1Color $0000FF00\n"
        "curve1Strength 3"},
       {"two-axes",
        "axisQty 2\naxis2ShowLabel true\naxis2Left false\naxis2YMin -1\n"
        "axis2YMax 1\naxis2YSpacing 4\n"},
       // The top of the range is a mark: 0.9, not lost to 0.8999999999999999.
       {"y-0-0.9-3", "axis1YMin 0\naxis1YMax 0.9\naxis1YSpacing 3"},
       // Three axes on the left and two on the right, wide and negative
       // labels, titles: every label and title clear of the next axis's line.
       {"five-axes",
        "size x=900 y=320\naxisQty 5\naxis1YMin -6747000000000\naxis1YMax 83083000000\naxis1YSpacing 15\n"
        "axis2Left true\naxis2ShowLabel true\naxis2Titel \"Druck\"\naxis2YMin -1\naxis2YMax 1\naxis2YSpacing 4\n"
        "axis3Left false\naxis3ShowLabel true\naxis3Titel \"Temperatur\"\naxis3YMin -40\naxis3YMax 120\n"
        "axis3YSpacing 8\naxis4Left false\naxis4YMin -1000000\naxis4YMax 1000000\naxis4YSpacing 7\n"
        "axis5Left true\naxis5YMin -0.9\naxis5YMax 0\naxis5YSpacing 3\n"},
       // A right-hand axis: a space between each tick and its label, so
       // that 4 does not read as -4, nor -4 as --4.
       {"right-8-8-4", "size x=600 y=300\naxisQty 2\naxis2Left false\naxis2YMin -8\naxis2YMax 8\naxis2YSpacing 4\n"},
       // An italic title whose last glyph reaches past its advance: the
       // curl of the f is drawn whole.
       {"title-italic",
        "size x=780 y=450\naxis1YMin 0\naxis1YMax 3600\naxis1YSpacing 4\naxis1Titel \"Tarif\"\n"
        "axis1ScaleFont name=\"DejaVu Sans\" size=8 color=$00000000\n"
        "axis1TitelFont name=\"DejaVu Serif\" size=22 color=$00000000 style=italic\n"}},
      20);
  pictures::CheckAll(Cases);
}

// The time axis's labels at ordinary spans, and after the window moved on.
TEST(Pictures, TimeChartLabels) {
  // A name gives start, end and spacingX, the number of parts the span is cut into: 0-60-6 has a
  // mark every 10 s, 0-100-7 one every 14.2857... s. In 1e9-60-6 the labels need ten digits to
  // tell 1000000010 from 1000000020; single precision moves in steps of 64 there.
  std::vector<TCase> Cases = TimeCases("timechart-span",
                                       {{"0-60-6", "scaleTMin 0\nscaleTMax 60\nspacingX 6"},
                                        {"0-30-3", "scaleTMin 0\nscaleTMax 30\nspacingX 3"},
                                        {"0-12-3", "scaleTMin 0\nscaleTMax 12\nspacingX 3"},
                                        {"0-600-6", "scaleTMin 0\nscaleTMax 600\nspacingX 6"},
                                        {"500-3500-7", "scaleTMin 500\nscaleTMax 3500\nspacingX 7"},
                                        // Long labels a space apart at most: every other one or more hidden.
                                        {"0-100-7", "scaleTMin 0\nscaleTMax 100\nspacingX 7"},
                                        // Counted marks: the end reads 10, not 9.999999999999.
                                        {"0-10-3", "scaleTMin 0\nscaleTMax 10\nspacingX 3"},
                                        {"1e9-60-6", "scaleTMin 1000000000\nscaleTMax 1000000060\nspacingX 6"}},
                                       10);
  // 45 s sampled in a 30-s window: the window stands at 30..60. A window
  // of 0.3 s from 10 s has moved on by whole spans of 0.3 s to 44.8..45.1.
  const std::vector<TCase> Moved = TimeCases("timechart-span",
                                             {{"moved-30-60", "scaleTMin 0\nscaleTMax 30\nspacingX 3"},
                                              {"moved-10-10.3", "scaleTMin 10\nscaleTMax 10.3\nspacingX 3"}},
                                             45);
  // These two need 45 samples instead of 10 and so come from their own call. For the second, 44.8
  // is 10 plus 116 spans of 0.3 s, and the last sample, at 45 s, lies in that window.
  Cases.insert(Cases.end(), Moved.begin(), Moved.end());
  pictures::CheckAll(Cases);
}

// X comes from #10 and Y from #1, both over 0 to 100, so the points of XYPoints lie within the
// axes without further keys.
const std::string XYBase =
    "sourceX \"#10\"\ncurveQty 1\nsourceY1 \"#1\"\ncurve1Color $001C46F0\ncurve1Strength 1\nshowXAchsLabel true\n"
    "scaleXMin 0\nscaleXMax 100\nspacingX 5\nlineVisible true\naxisQty 1\naxis1ShowLabel true\naxis1Left true\n"
    "axis1YMin 0\naxis1YMax 100\naxis1YSpacing 5\ncurve1axis 1\nsize x=400 y=250\n";

// Eleven points from (0, 0) over (10, 37), (20, 74) and (30, 11) to (100, 70), sent as 22
// commands.
std::vector<std::string> XYPoints() {
  std::vector<std::string> V;
  for (int I = 0; I <= 10; ++I) {
    // Y goes first: when the X of a point arrives, #1 already holds the Y that belongs to it. In
    // the other order the new X would meet the Y of the point before.
    V.push_back("#1F" + std::to_string((I * 37) % 100));
    V.push_back("#10F" + std::to_string(I * 10));
  }
  return V;
}

// The states with XYPoints test the curve. The others send nothing and leave the plot empty, so
// their pictures are about axes, labels and titles alone.
TEST(Pictures, XYChart) {
  // In the names of the axis cases m1 means -1 and the last number is the spacing. x-m1-1-6 has
  // marks a third apart, so the fourth one must read 0 and not a tiny remainder; x-0-0.1-7 has
  // them 0.0142857... apart, where the labels need rounding.
  std::vector<TCase> Cases = KindCases(
      "xychart", "LXXYCHART", XYBase,
      {{"default", "sourceX \"#10\"\nsourceY1 \"#1\""},
       {"size", "size x=500 y=300", XYPoints()},
       {"points", "", XYPoints()},
       {"labels", ChartLabels, XYPoints()},
       {"font2", ChartLabels + Font2 + "xAxisLabelFont " + Font2.substr(5) + "axis1ScaleFont " + Font2.substr(5),
        XYPoints()},
       {"dots", "lineVisible false\ncurve1Strength 3", XYPoints()},
       // The X axis's labels at fixed intervals.
       {"x-0-1-3", "scaleXMin 0\nscaleXMax 1\nspacingX 3"},
       {"x-0-0.1-7", "scaleXMin 0\nscaleXMax 0.1\nspacingX 7"},
       {"x-m1-1-6", "scaleXMin -1\nscaleXMax 1\nspacingX 6"},
       {"x-0-100-3", "scaleXMin 0\nscaleXMax 100\nspacingX 3"},
       {"x-0-100-7", "scaleXMin 0\nscaleXMax 100\nspacingX 7"},
       {"x-0-10-3", "scaleXMin 0\nscaleXMax 10\nspacingX 3"},
       // The end mark 3600, with no 3600.000000000001 to fall past the range.
       {"x-0-3600-7", "scaleXMin 0\nscaleXMax 3600\nspacingX 7"},
       // A crowded axis: its ends, 0 and 1, read at the bottom and the top.
       {"y-0-1-999", "size x=800 y=300\naxis1YMin 0\naxis1YMax 1\naxis1YSpacing 999"},
       // The X axis's end label and a large bottom label of a Y axis at a
       // corner: the X axis's labels go down, clear of it.
       {"corner-right",
        "size x=600 y=300\nscaleXMin 0\nscaleXMax 2400\nspacingX 3\naxis1Left false\naxis1YMin 0\naxis1YMax 50\n"
        "axis1ScaleFont name=\"DejaVu Sans\" size=26 color=$00000000"},
       {"corner-left",
        "size x=600 y=300\nscaleXMin -1000000\nscaleXMax 1000000\nspacingX 4\naxis1YMin 0\naxis1YMax 50\n"
        "axis1ScaleFont name=\"DejaVu Sans\" size=26 color=$00000000"},
       // An italic X title whose last glyph reaches past its advance.
       {"title-italic",
        "size x=780 y=450\nscaleXMin -100\nscaleXMax 100\nspacingX 4\naxis1YMin 0\naxis1YMax 3600\n"
        "axis1YSpacing 4\nxAxisTitle \"Stoff\"\nxAxisLabelFont name=\"DejaVu Sans\" size=8 color=$00000000\n"
        "axis1ScaleFont name=\"DejaVu Sans\" size=8 color=$00000000\n"
        "xAxisTitleFont name=\"DejaVu Serif\" size=18 color=$00000000 style=italic\n"}});
  pictures::CheckAll(Cases);
}

// The sheet's background picture in its four modes, and a line diagram
// shown smaller than it is, larger than the part the sheet shows.
TEST(Pictures, SheetBackground) {
  // Makes a case that grabs the whole sheet. Keys must be empty or end with a line break, as the
  // next section's header follows directly.
  const auto Sheet = [](const std::string& Name, const std::string& Keys) {
    TCase C;
    C.Name = "sheet-" + Name;
    // Written out instead of calling Project, so that the colour and the picture keys stand
    // together in the sheet's own section. The lamp at 20, 20 shows that an instrument lies on top
    // of the background.
    C.Text = "LXGENERAL\nshowCompileState false\nLXSHEET\nname \"Blatt 1\"\nbckColor $00E9DCD1\n" + Keys +
             "LXLED\nsource \"#1\"\nposition x=20 y=20\n";
    C.Sheet = true;
    return C;
  };
  // bg.png is 160x120: 380x250 distorts it, while width 300 goes with height 225 if the shape is
  // kept. lines.png is 2400x1600: width 600 means 600x400, more than the 400x300 run sheet, and
  // width 360 means 360x240, which fits it whole. Stretched to 1200x500 it shrinks by 2 across and
  // by 3.2 down.
  pictures::CheckAll(
      {Sheet("color", ""), Sheet("stretch", "picFile \"bg.png\"\npicMode stretch\npicWidth 380\npicHeight 250\n"),
       Sheet("fixwidth", "picFile \"bg.png\"\npicMode fixWidth\npicWidth 300\n"),
       Sheet("fixheight", "picFile \"bg.png\"\npicMode fixHeight\npicHeight 200\n"),
       Sheet("orig", "picFile \"bg.png\"\npicMode orig\n"),
       Sheet("lines-fixwidth", "picFile \"lines.png\"\npicMode fixWidth\npicWidth 600\n"),
       Sheet("lines-fixwidth-whole", "picFile \"lines.png\"\npicMode fixWidth\npicWidth 360\n"),
       Sheet("lines-stretch", "picFile \"lines.png\"\npicMode stretch\npicWidth 1200\npicHeight 500\n")});
}

}  // namespace
