#pragma once
// TD_ZSGSirket: the company register of the company road (a database of its own, kept by
// the control-panel server): the connection, the companies the user may use, and for the
// current company its working years and branches as the signed-in user may see them.
#include "platform/db/FieldTypes.h"
#include "platform/vcl/Component.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

class TDataSet;
class TDkAdConnection;
class TField;
class TDkAdQuery;
class TZenvaraSirketGenelBase;

class TD_ZSGSirket : public TComponent {
public:
  explicit TD_ZSGSirket(TComponent *AOwner = nullptr);
  ~TD_ZSGSirket() override;
  QString ClassName() const override { return QStringLiteral("TD_ZSGSirket"); }

  TZenvaraSirketGenelBase *DkZSG = nullptr;
  TDkAdConnection *Sirket_DB = nullptr;
  TDkAdQuery *Sirket_Q = nullptr;
  TDkAdQuery *Yil_Q = nullptr;
  TDkAdQuery *Sube_Q = nullptr;
  TDkAdQuery *Genel_Q = nullptr;
  // "SELECT * FROM AYAR": the register's settings, opened when Sirket_DB connects; a
  // post is committed at once.
  TDkAdQuery *Ayar_Q = nullptr;
  // The signed-in user's PERSONEL_YETKI row of the active company (:P1 user, :P2 company).
  TDkAdQuery *Personel_Q = nullptr;
  // Sirket_Q's companies unfiltered: the same SQL text and values, open while Sirket_Q
  // is and on its company.
  TDkAdQuery *SirketTumu_Q = nullptr;
  // "SELECT * FROM MUHASEBECI WHERE ADI_SOYADI=:P1"
  TDkAdQuery *Muhasebeci_Q = nullptr;
  // Every branch of the current company, in use or not.
  int SubeSayisi = 0;

  // The company-change step (after every scroll of Sirket_Q): the working years the user
  // may open, newest current; the branches the user may use, first current; the branch
  // lists of the login component.
  void SirketDegisti();
  // The current working year is the company's last one.
  bool SonCalismaYilinda() const;
  // Before a company and year are taken: a year other than the last one asks "Dikkat :
  // Seçtiğiniz çalışma yılı son çalışma yılı değil." … (No: silent abort) and shows the
  // blinking warning window; the last year frees it. Sets DkZSG->IsLastYear.
  void SonCalismaYiliKontrol();
  // The selection form's search box: the companies whose code, short name or trade name
  // contains AMetin in any letter case (empty: all), then the company-change step.
  void HizliAra(const QString &AMetin);
  // The selection form's "Tamam" for the current company, year and branch: no year
  // ("Bu şirket için geçerli çalışma yılı bulunamadı..."), false; otherwise, unless
  // ADigerSirketSec, the last-year check, the branch check ("Dikkat : Şube kaydı
  // yapılmamış yada" …, silent abort) and the choice made active. True when taken.
  bool SecimiAl(bool ADigerSirketSec);
  // The signed-in user's rights for the active company into the core's PersonelYetkiList
  // (none kept for the administrator) and, for the third generation, the right catalogue
  // of AYAR.YETKI_BLOB into PersonelYetkiZ9.
  void PersonelYetkiYukle();
  // The one-time login code: for a user (not the administrator) when AYAR.SMSLI_LOGIN is 1
  // and his PERSONEL.CEP_TEL is set, a code from 100000 to 999998 (OpenSSL RAND_bytes) is
  // queued as an SMS in MAILSMS_KUYRUK and returned in ACode; false when none is asked.
  bool LoginSMSKuyrugaYaz(QString &ACode);
  // A uniform whole number from 100000 to 999998 from RAND_bytes; -1 when it fails.
  static int SMSKoduUret();
  // Opens Muhasebeci_Q on the current company's accountant (SIRKET.MUHASEBECI); true when
  // there is one.
  bool LocateCurrentAccountant();
  // Positions the three queries on the active company, branch and year of DkZSG.
  void AktifSirketiSec();
  // Adds to the closed aDataSet a persistent field of the class that holds aFieldClass
  // (a text or memo field is a wide one on a Unicode database), sized when aSize > 0,
  // named and with its origin aFieldName, component name the dataset's name followed by
  // aFieldName. The field belongs to the data module.
  TField *CreateTField(TDataSet *aDataSet, const QString &aFieldName, TFieldType aFieldClass, int aSize);

  // "SELECT * FROM PERSONEL WHERE BLKODU=:P1": the signed-in user's record.
  TDkAdQuery *Personel2_Q = nullptr;
  // Opens Sirket_Q on the companies in use that the signed-in user may open with the
  // program right AKPYetkiAdi (the administrator: every company in use), by code.
  void SirketListesiAc(const QString &AKPYetkiAdi);
  // The company and year values of the current rows into DkZSG->AktifSirket.
  void AktifBilgiAl();

private:
  // A database error of the register: a lost connection is told and ends the program
  // (the core's ConnectionLost); any other error goes on to the caller.
  [[noreturn]] void KayitHatasi(const class Exception &E);
  void SirketTumuAc();
  // Before a query of the register opens: the fields the second and third generations add.
  void AlanlariEkle(TDataSet *ADataSet);
  void Ac(TDkAdQuery *AQuery, const QString &ASql, const QVariantList &AParams);
};
