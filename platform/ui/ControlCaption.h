#pragma once
// The caption a control stands under, as the user reads it on the form: the text of a label
// whose buddy the control is, else of the label just left of it on its line, without its
// mnemonic and trailing colon ("" when there is none). Messages about a typed value name
// the field by it.
#include <QString>

class QWidget;

QString ControlCaption(QWidget *AControl);
