// The kind table: one row per instrument kind. No include guard: each user
// defines LUMATRA_KIND(...) to what it needs from a row, includes this file
// and undefines the macro again. Only the files that expand it include it
// (uLXElementKinds.cpp, instruments/uKinds.cpp, editing/pages/uEEPages.cpp);
// everything else reads the rows through ElementKinds and SchemaOrder.
//
// The rows stand in the order the schemas are built and the property pages
// are built (SchemaOrder, TEELXControls::BuilderOrder); ElementKinds lists
// them by kind number. A new kind goes at the end.
//
// Columns:
//   Class     the element class: RegisterAllKinds registers its ElemCreate and
//             BuildSchema, which its .cpp hands over with LUMATRA_KIND_CLASS
//   Id        the kind's folder instruments/kinds/<id in lower case>/, its
//             property page TEE<Id> in editing/pages/uEE<Id>.cpp with
//             EE<Id>() and Register<Id>Page() (RegisterAllPages)
//   Number    the kind number (TLXElement::Kind); the formula functions find
//             the lookup tables by theirs (LookupTableKind)
//   TypeName, Section   the element's type name (at most 20 bytes) and its
//             schema's section in the project file (at most 16 bytes)
//   Mode      how compiling treats the definition (cm... in uLXElementBasis.h)
//   W, H      the size of a new instrument
//   Frame     the frame width of a new instrument: 4 for the kinds without
//             "frameColor" and "framewidth" in their schema, whose constructor
//             sets FrameWidth = 4; 6 otherwise (the element's default)
//   Flags     kfAnim (derives from TLXAnimElement), kfDeps (RegisterDeps),
//             kfDisplay (IsDisplay), kfStream (IsStream)
//   Subs      the hidden sub-elements: Subs(), Subs(A) or Subs(A, B) with
//             Output(name), Control(name, mode) or Family(...) as in
//             uLXElementKinds.cpp
//   Menu, Pos the instrument menu of the main window and the place in it
//   Item, Key, Caption   the menu item's name, its catalogue key and German text
//
// Rules a new row keeps (tests/instruments/test_element_kinds.cpp and
// tests/editing/test_kind_table.cpp check them):
//   Number    the highest number in use plus one. Every kind keeps its number:
//             12 stays unused, and the in/out forwarder and the clock share 0.
//   Section   no section name begins another, neither a kind's nor that of a
//             port (LXCOMPORT, LXUDPPORT, LXTCPSERVER, LXTCPCONNECTION,
//             LXURLPORT, LXWEBVISU) or of the project (LXSHEET, LXGENERAL,
//             LXCHANNELCOMMENT): loading reads a section into the first set
//             whose name its header line begins with (TFileLoad::FindSet), so
//             "LXLEDX" would be read as "LXLED" whenever that set came first.
//   Pos       the places in one menu run 0, 1, ... without a gap or a repeat:
//             the menu adds its items one after another in that order, so
//             only then is an item's place its index in the menu. A new item
//             goes last, or the ones after it move one place on.
//   Frame     4 or 6 as said above; a kind with 4 sets it in its constructor.
//
// clang-format off
//           Class           Id           Number TypeName        Section          Mode           W    H    Frame Flags
//           Subs
//           Menu            Pos Item                    Key                                          Caption
LUMATRA_KIND(TLXAnalogDisp,  AnalogDisp,  1,  "LXAnalogDisp",  "LXANALOGDISP",  cmNumericIn,   200, 40,  6, kfAnim | kfDeps | kfDisplay,
             Subs(Output("LXAnalogOut")),
             kmAnalogDigital, 2, "ButtonAddGraph",        "tmainform.buttonaddgraph.caption",          "Analoganzeige/-schieber")
LUMATRA_KIND(TLXNumericDisp, NumericDisp, 2,  "LXNumericDisp", "LXNUMERICDISP", cmNumericIn,   200, 40,  6, kfDeps | kfDisplay,
             Subs(),
             kmAnalogDigital, 0, "ButtonAddDigital",      "tmainform.buttonadddigital.caption",        "Numerische Anzeige")
LUMATRA_KIND(TLXTimeChart,   TimeChart,   3,  "LXTimeChart",   "LXTIMECHART",   cmNumericIn,   300, 200, 6, kfDisplay | kfStream,
             Subs(Family("LXTimeChrtCH", cmNumericIn, 10, 1, false), Control("LXTimeChCntrlCH", cmNumericText)),
             kmCharts,        0, "ButtonAddTimeChart",    "tmainform.buttonaddtimechart.caption",      "Zeitdiagramm")
LUMATRA_KIND(TLXXYChart,     XYChart,     4,  "LXXYChart",     "LXXYCHART",     cmNumericIn,   300, 200, 6, kfDeps | kfDisplay,
             Subs(Family("LXXYChrtCH", cmNumericIn, 10, 1, true), Control("LXXYChControlCH", cmNumericText)),
             kmCharts,        1, "ButtonAddXYChart",      "tmainform.buttonaddxychart.caption",        "XY-Diagramm")
LUMATRA_KIND(TLXRemoteLabel, RemoteLabel, 5,  "LXRemoteLabel", "LXREMOTELABEL", cmTextIn,      200, 40,  6, kfDeps | kfDisplay,
             Subs(),
             kmText,          0, "ButtonAddRemoteLabel",  "tmainform.buttonaddremotelabel.caption",    "Fernanzeige")
LUMATRA_KIND(TLXStringSend,  StringSend,  6,  "LXStringSend",  "LXSTRINGSEND",  cmOutput,      200, 40,  6, kfAnim | kfDeps,
             Subs(),
             kmText,          1, "ButtonAddStringSend",   "tmainform.buttonaddstringsend.caption",     "Zeichenausgabe")
LUMATRA_KIND(TLXButton,      Button,      8,  "LXButton",      "LXBUTTON",      cmOutput,      100, 50,  6, kfAnim | kfDeps,
             Subs(),
             kmSwitches,      0, "ButtonAddButton",       "tmainform.buttonaddbutton.caption",         "Taster")
LUMATRA_KIND(TLXLED,         LED,         9,  "LXLed",         "LXLED",         cmNumericIn,   50,  50,  6, kfDeps | kfDisplay,
             Subs(),
             kmOptical,       0, "ButtonAddLed",          "tmainform.buttonaddled.caption",            "LED-Anzeige")
LUMATRA_KIND(TLXBlinkLED,    BlinkLED,    15, "LXBlinkLed",    "LXBLINKLED",    cmNumericIn,   50,  50,  6, kfDeps,
             Subs(),
             kmOptical,       1, "MenuItem_LXBlinkLED",   "tmainform.menuitem_lxblinkled.caption",     "Blink-LED")
LUMATRA_KIND(TLXFileRec,     FileRec,     10, "LXFileRec",     "LXFILEREC",     cmNumericText, 160, 40,  4, kfDeps | kfDisplay | kfStream,
             Subs(Family("LXFileRecCH", cmNumericText, 9, 2, true)),
             kmExtended,      1, "ButtonAddFileRec",      "tmainform.buttonaddfilerec.caption",        "Dateirekorder")
LUMATRA_KIND(TLXPicture,     Picture,     11, "LXPicture",     "LXPICTURE",     cmNumericIn,   200, 200, 6, kfDeps | kfDisplay,
             Subs(),
             kmOptical,       3, "ButtonAddPicture",      "tmainform.buttonaddpicture.caption",        "Bildanzeige")
LUMATRA_KIND(TLXSwitch,      Switch,      7,  "LXSwitch",      "LXSWITCH",      cmOutput,      120, 50,  6, kfAnim | kfDeps,
             Subs(Control("LXSwitchCntrlCH", cmNumericIn)),
             kmSwitches,      1, "ButtonAddSwitch",       "tmainform.buttonaddswitch.caption",         "Schaltleiste")
LUMATRA_KIND(TLXInOut,       InOut,       0,  "LXInOut",       "LXINOUT",       cmNumericText, 160, 60,  4, kfDeps | kfStream,
             Subs(Output("LXInOutLineOut")),
             kmExtended,      0, "ButtonAddInOut",        "tmainform.buttonaddinout.caption",          "E/A-Kanal")
LUMATRA_KIND(TLXBargraph,    BarGraph,    13, "LXBarGraph",    "LXBarGraph",    cmNumericIn,   50,  100, 6, kfAnim | kfDeps | kfDisplay,
             Subs(Output("LXBarGraphOut")),
             kmAnalogDigital, 3, "ButtonAddBargraph",     "tmainform.buttonaddbargraph.caption",       "Balkenanzeige")
LUMATRA_KIND(TLXNumericOut,  NumericOut,  14, "LXNumericOut",  "LXNUMERICOUT",  cmOutput,      200, 40,  6, kfAnim | kfDeps,
             Subs(),
             kmAnalogDigital, 1, "MenuItem_LXNumericOut", "tmainform.menuitem_lxnumericout.caption",   "Numerische Ausgabe")
LUMATRA_KIND(TLXClock,       Clock,       0,  "LXClock",       "LXCLOCK",       cmOutput,      160, 60,  4, kfAnim | kfDeps | kfStream,
             Subs(Family("LXClockFormelCh", cmNumericIn, 1, 0, false)),
             kmExtended,      2, "ButtonAddClock",        "tmainform.buttonaddclock.caption",          "Getaktete Ausgabe")
LUMATRA_KIND(TLXBeep,        Beep,        16, "LXBeep",        "LXBEEP",        cmNumericIn,   160, 40,  4, kfDeps | kfStream,
             Subs(),
             kmOptical,       4, "MenuItem_LXBeep",       "tmainform.menuitem_lxbeep.caption",         "Tongeber")
LUMATRA_KIND(TLXMultiLED,    MultiLED,    17, "LXMultiLed",    "LXMultiLED",    cmNumericIn,   200, 40,  6, kfDeps,
             Subs(),
             kmOptical,       2, "MenuItem_LXMultiLED",   "tmainform.menuitem_lxmultiled.caption",     "LED-Leiste")
LUMATRA_KIND(TLXLUT,         LUT,         18, "LXLUT",         "LXLUT",         cmNoChannel,   160, 40,  4, kfDeps | kfStream,
             Subs(),
             kmExtended,      3, "MenuItem_LXLUT",        "tmainform.menuitem_lxlut.caption",          "Lookup-Tabelle")
LUMATRA_KIND(TLXBmpButton,   BMPButton,   19, "LXBmpButton",   "LXBMPBUTTON",   cmOutput,      98,  40,  6, kfAnim | kfDeps,
             Subs(),
             kmBitmap,        0, "MenuItem_LXBmpButton",  "tmainform.menuitem_lxbmpbutton.caption",    "Taster")
LUMATRA_KIND(TLXBmpSwitch,   BMPSwitch,   20, "LXBmpSwitch",   "LXBmpSwitch",   cmOutput,      55,  88,  6, kfAnim | kfDeps,
             Subs(),
             kmBitmap,        1, "MenuItem_LXBmpSwitch",  "tmainform.menuitem_lxbmpswitch.caption",    "Schalter")
LUMATRA_KIND(TLXBmpSlider,   BMPSlider,   21, "LXBmpSlider",   "LXBmpSlider",   cmOutput,      72,  231, 6, kfAnim | kfDeps,
             Subs(),
             kmBitmap,        2, "MenuItem_LXBmpSlider",  "tmainform.menuitem_lxbmpslider.caption",    "Schieberegler")
LUMATRA_KIND(TLXTrayIcon,    TrayIcon,    22, "LXTrayIcon",    "LXTrayIcon",    cmNumericIn,   160, 40,  4, kfAnim | kfDeps | kfDisplay | kfStream,
             Subs(Output("LXTrayIconLineOut")),
             kmExtended,      4, "MenuItem_LXTRAYICON",   "tmainform.menuitem_lxtrayicon.caption",     "Taskleistensymbol")
LUMATRA_KIND(TLXConsole,     Console,     23, "LXConsole",     "LXCONSOLE",     cmNumericText, 400, 250, 6, kfDeps | kfDisplay | kfStream,
             Subs(),
             kmText,          2, "MenuItem_LXConsole",    "tmainform.menuitem_lxconsole.caption",      "Konsole")
// clang-format on
