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

class TComponent;

// The report parameters the forms fill (TAnaF::DkRaporGetParam asks them after its own):
// a source sets the value of a parameter it serves for the report control that asks and
// answers true; false leaves the value to the next source.
using TRaporParametreKaynagi = std::function<bool(TComponent *AKontrol, const QString &AParametre, QString &ADeger)>;
void RaporParametreKaynagiKaydet(const QString &AAnahtar, TRaporParametreKaynagi AKaynak);
bool RaporParametresi(TComponent *AKontrol, const QString &AParametre, QString &ADeger);

// The checks run before a report of the main form's report menu, by the slot key (form
// name, "_", button name); the first that answers false stops the report.
using TRaporOnKontrolu = std::function<bool(const QString &ASlotAnahtari)>;
void RaporOnKontroluKaydet(const QString &AAnahtar, TRaporOnKontrolu AKontrol);
bool RaporOnKontrolleri(const QString &ASlotAnahtari);

class QImage;
// Gives a picture control of the running report (the one a parameter source was asked for)
// its picture; nothing outside a report run.
void RaporResmiAta(TComponent *AKontrol, const QImage &AResim);
