#pragma once
// TDKKimlik: reads identity documents through an outside scanner program. In program mode
// (Scanner str821) it starts FileExe with the reading's parameter line ("Dolmatek", then
// "0"/"1" for card or licence, "0"/"1" for front or back), waits for it to end and reads
// the lines of BilgiDosyasi into the fields of that reading; in archive mode (tr550) it
// reads the texts the scanner's own software leaves under Dizin + "/Images/Archive/".
// Scan(kmNone) first asks the kind in the dialog "KimlikOkuma"; KimlikTuru is then the kind
// read, or kmNone when the dialog was left without a reading.
//
// The result texts are in code page 1254 unless a byte-order mark names their encoding.
// A program that does not end is stopped after Timer1's interval (25000 ms); only the
// process this component started is stopped.
#include "platform/vcl/Component.h"

#include <QImage>
#include <QString>
#include <QStringList>

class QProcess;
class QTimer;
class TDkGenelCmp;
class TForm;
class TRadioGroup;

enum TScanTipi { kmKimlikon = 0, kmKimlikarka, kmEhliyeton, kmEhliyetarka, kmNormal, kmNone, kmPasoport };
enum TScanner { str821, tr550 };

class TDKKimlik : public TComponent {
public:
  explicit TDKKimlik(TComponent *AOwner = nullptr);
  ~TDKKimlik() override;
  QString ClassName() const override { return QStringLiteral("TDKKimlik"); }

  QString DialogCaption;
  TScanner Scanner = str821;

  QString FileExe = QStringLiteral("Dolmatek.exe");
  QString FileName = QStringLiteral("Dolmatek.exe");
  QString BilgiDosyasi = QStringLiteral("Dolmatek.txt");
  QString ResimDosyasiYol = QStringLiteral("images/");
  QString ResimDosyasi;
  QString Dizin;
  QImage FileResim;
  void SetComponent(TDkGenelCmp *ADkGenel) { DkGenel = ADkGenel; }
  TDkGenelCmp *DkGenel = nullptr;

  TScanTipi KimlikTuru = kmNone;
  TScanTipi TaramaTipi = kmNone;
  bool Kontrol = false;
  // The time-out of a reading (interval 25000 ms; off when idle).
  QTimer *Timer1 = nullptr;
  // While the dialog is open.
  TForm *Dialog = nullptr;
  TRadioGroup *RadioGroup = nullptr;

  // Identity card.
  QString No, Seri, TcNo, Soyadi, Adi, BabaAdi, AnaAdi, DogumYeri, DogTarihi;
  QString Medeni, Dini, Il, Ilce, Mahalle, Ciltno, Ailesirano, Sirano, Verildigiyer, Verilisnedeni, Kayit,
      Verilistarihi;
  // Driving licence.
  QString Ehadi, EhSoyadi, EhVerildigiyer, EhBelgeNo, EhVerilistarihi;
  QString EhIlce, EhMahalle, EhCiltno, EhSirano, EhAilesirano, EhBaba, EhAna, EhDogumYeri, EhTcNo;
  // Passport.
  QString PasaportNo, UlkeKodu, KimlikNo, Cinsiyet, GecerlilikTarihi;

  // One reading of the kind, or the choice dialog with kmNone. Errors never leave it.
  void Scan(TScanTipi Tarama);

  // The lines of a result text: code page 1254 unless a byte-order mark says otherwise.
  static QStringList SatirlariOku(const QString &ADosya);
  // The province and district of a licence back's first line ("-", else "/").
  static void IlIlceAyir(const QString &ASatir, QString &AIl, QString &AIlce);

private:
  void Secim();
  void ProgramTarama(TScanTipi Tarama);
  void ArsivTarama(TScanTipi Tarama);
  void ArsivOku(const QString &ABaz, const QString &ATalimat, TScanTipi Tarama);
  void Doldur(TScanTipi Tarama, const QStringList &ASatirlar);
  void ZamanAsimi();
  void Bilgi(const QString &AMetin);
  QProcess *FProcess = nullptr;
};
