#pragma once
// TDkMailer: the bulk mail component. A host sets DkGenel (and optionally DkZSG) and calls
// Execute, which opens the modal form TMailFormF "Toplu Mail" (MailFormU.h): one HTML mail
// merged with every row of a dataset (dataset mode) or sent to a typed list of addresses
// with one attachment (address mode, SrkMail; the report preview's road). The SMTP work is
// the mail library's (DkMail.so, DkMailDLLU.h), which Execute requires.
#include "platform/vcl/Component.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class TDataSet;
class TDkGenelCmp;
class TDkLangComboBox;
class TZenvaraSirketGenel;

// Raised at the end of every send run: the message files of the run and those sent.
using TBittiEvent = std::function<void(const QStringList &AMailListesi, const QStringList &ABasariliGonderimLst)>;
// Asked for every dataset row before its mail file is made; IsOK false skips the row.
using TBeforeMailDosya = std::function<void(TDataSet *ADataSet, bool &IsOK)>;

class TDkMailer : public TComponent {
public:
  explicit TDkMailer(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TDkMailer"); }

  TDkGenelCmp *DkGenel = nullptr;
  TZenvaraSirketGenel *DkZSG = nullptr;
  // Kept for the hosts that set it; the editor is built in (no control file).
  QString OcxPath;
  QString AliciMail;       // address mode: the recipients, separated by ";"
  QString Konu;            // address mode: the subject preset (empty: unchanged)
  QString EklenecekDosya;  // address mode: the file attached
  QString StorageFileName; // the mail settings' file; empty: none
  TBittiEvent OnBitti;
  TBeforeMailDosya BeforeMailDosya;

  // The folder of the mail library: the program's own folder (beside the executable),
  // else the build's; tests point it elsewhere.
  QString KutuphaneDizini;

  // Opens the form modally (nothing when the library is missing). EKayitSayisi plays no part.
  void Execute(TDkLangComboBox *Combo, TDataSet *DataSet, const QString &EMailFieldName, int EKayitSayisi,
               bool SrkMail);

  // The program folder (with trailing "/") and its "TEMP/" (created when missing).
  static QString ProgramDizini();
  static QString TempDizini();

  // The form's clock (milliseconds) and the wait of its spam-protection pause (the wait
  // keeps processing messages); tests replace both.
  static std::function<std::int64_t()> Saat;
  static std::function<void(unsigned AMs)> Bekle;

private:
  friend class TMailFormF;
};
