#pragma once
// The template road of a report run (".doc", ".odt"): the template is filled from the
// report component's data sets and parameters into "Temp/tmpprint<ext>" of the program
// folder, and the filled document opens through the shell; missing key phrases are
// listed instead.
#include <QString>

class TDizaynPreviewF;

void DkWordTemplateRun(TDizaynPreviewF *AForm, const QString &AFileName);
