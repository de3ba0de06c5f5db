#pragma once
#include <QString>
#include <functional>

class QObject;
class QWidget;
class QAction;
class QFontMetrics;
class QLabel;
class TResString;

// Form texts: a text property of a control bound to its catalogue key. The
// setter runs at once and again after every language switch while Owner
// lives.
void LangBind(QObject* Owner, const TResString& Text, std::function<void(const QString&)> Set);
// The common properties.
void LangBindText(QWidget* W, const TResString& Text);    // label, button, check box, line edit text
void LangBindHint(QWidget* W, const TResString& Text);    // tool tip
void LangBindTitle(QWidget* W, const TResString& Text);   // window title
void LangBindAction(QAction* A, const TResString& Text);  // menu item / action text
// Refresh runs after every language switch while Owner lives: for texts
// composed from several strings or chosen by state.
void LangOnSwitch(QObject* Owner, std::function<void()> Refresh);
// A label bound to Text, as wide as its widest translation, so that a
// switch never clips it and the layout around it stays.
void LangBindLabel(QLabel* L, const TResString& Text);
// The widest of Text's German default and its built-in translations.
int LangWidest(const TResString& Text, const QFontMetrics& Metrics);
// Every bound control takes its text again (the form translator).
void LangApplyAll();
// Bindings whose owner still lives.
size_t LangBindingCount();
