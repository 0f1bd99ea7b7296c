#pragma once
// The report data sets of the program's forms by name. The report engine asks the main
// form for a data set by its name (TAnaF::DkRaporGetDataSet); the forms that hold those
// data sets live in libraries above the shell, so each library registers one source here
// under its own key, and the main form asks the sources in the order they were registered.
// A source answers the data set of a name, or nullptr when the name is not its own or its
// form is not the one that serves it (as the list forms, only while they are the active
// form).
#include <QString>

#include <functional>

class TDataSet;

using TRaporVeriKaynagi = std::function<TDataSet *(const QString &AVeriAdi)>;

// Registers (or with an empty source removes) the source of the key.
void RaporVeriKaynagiKaydet(const QString &AAnahtar, TRaporVeriKaynagi AKaynak);
// The data set of the name from the first source that has one; nullptr otherwise.
TDataSet *RaporVeriKumesi(const QString &AVeriAdi);
