// The province and district table and the routines that fill province and district
// combos from it.
#include "misafira/shell/GenelIlIlceVeri.h"
#include "misafira/shell/GenelU.h"

#include "platform/ui/StdCtrls.h"
#include "platform/vcl/TypInfo.h"

#include <memory>

namespace Genel {

TStringList *IlIlceListesi = nullptr;

namespace {

// Owns the table for the life of the program.
std::unique_ptr<TStringList> GIlIlceTablosu;

// The plate of a line: the text before its first ",".
QString SatirPlakasi(const QString &ASatir) { return ASatir.left(ASatir.indexOf(QLatin1Char(','))); }

} // namespace

void IlIlceTablosuYukle() {
  if (!GIlIlceTablosu)
    GIlIlceTablosu = std::make_unique<TStringList>();
  IlIlceListesi = GIlIlceTablosu.get();
  IlIlceListesi->BeginUpdate();
  IlIlceListesi->Clear();
  for (const char *Satir : IlIlceVeri::Satirlar)
    IlIlceListesi->Add(QString::fromUtf8(Satir));
  IlIlceListesi->EndUpdate();
}

void IlListesiDoldur(TStrings *Iller, TStrings *Plakalar) {
  Iller->Clear();
  Plakalar->Clear();
  if (!IlIlceListesi)
    return;
  QString Onceki;
  for (const QString &Satir : *IlIlceListesi) {
    // A province starts where the text up to the first "," changes.
    const int Virgul = Satir.indexOf(QLatin1Char(','));
    const QString Bas = Satir.left(Virgul + 1);
    if (Bas == Onceki)
      continue;
    Onceki = Bas;
    const int Esit = Satir.indexOf(QLatin1Char('='), Virgul + 1);
    Iller->Add(Satir.mid(Virgul + 1, Esit < 0 ? -1 : Esit - Virgul - 1));
    Plakalar->Add(Satir.left(Virgul));
  }
}

void IlceListesiDoldur(TStrings *Ilceler, TStrings *Numaralar, const QString &Plaka) {
  Ilceler->Clear();
  Numaralar->Clear();
  if (Plaka.isEmpty() || !IlIlceListesi)
    return;
  for (const QString &Satir : *IlIlceListesi) {
    if (SatirPlakasi(Satir) != Plaka)
      continue;
    // "<plate>,<PROVINCE>=<number>-<DISTRICT>"
    const int Esit = Satir.indexOf(QLatin1Char('='));
    const int Tire = Satir.indexOf(QLatin1Char('-'), Esit + 1);
    if (Esit < 0 || Tire < 0)
      continue;
    Ilceler->Add(Satir.mid(Tire + 1));
    Numaralar->Add(Satir.mid(Esit + 1, Tire - Esit - 1));
  }
}

void IlceComboDoldur(TComponent *IlCombo, TComponent *IlceCombo) {
  auto *Il = dynamic_cast<TComboBox *>(IlCombo);
  auto *Ilce = dynamic_cast<TComboBox *>(IlceCombo);
  if (!Il || !Ilce)
    return;
  const QString IlDegerleri = DegerListesiAdi(IlCombo);
  const QString IlceDegerleri = DegerListesiAdi(IlceCombo);
  if (IlDegerleri.isEmpty() || IlceDegerleri.isEmpty())
    return;

  Ilce->Items().Clear();
  SetPropValue(IlceCombo, IlceDegerleri, QStringList());
  const QString Metin = Il->Text();
  if (Metin.isEmpty())
    return;
  const int Sira = Il->Items().IndexOf(Metin);
  if (Sira < 0)
    return;
  const QStringList Plakalar = GetPropValue(IlCombo, IlDegerleri).toStringList();
  TStringList Numaralar;
  IlceListesiDoldur(&Ilce->Items(), &Numaralar, Sira < Plakalar.size() ? Plakalar.at(Sira) : QString());
  SetPropValue(IlceCombo, IlceDegerleri, Numaralar.ToStringList());
}

} // namespace Genel
