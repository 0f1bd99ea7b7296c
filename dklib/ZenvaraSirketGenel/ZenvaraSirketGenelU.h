#pragma once
// TZenvaraSirketGenel: the company login component of the company road, as the programs
// see it: the control-panel sign-in, the company, working-year and branch choice and the
// company register. Of these only the control-panel server is an outside program of the
// maker; the component's control-panel side is TZenvaraSirketGenelBase
// (ZenvaraSirketGenelBaseU.h). The host's calls are virtual, so that a host's test can
// put a stand-in in its place.
#include "dklib/ZenvaraSirketGenel/ZenvaraSirketGenelBaseU.h"
#include "dklib/core/general/DkGenelU.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class TA_ZSGSirketAramaF;
class TD_ZSGSirket;
class TDkAdConnection;
class TDkGenelCmp;
class TFileSearch;
class TForm;
class TK_ZSGPasswordBaseF;

class TZenvaraSirketGenel : public TZenvaraSirketGenelBase, public IDkSirketGiris {
public:
  explicit TZenvaraSirketGenel(TComponent *AOwner = nullptr);
  ~TZenvaraSirketGenel() override;
  QString ClassName() const override { return QStringLiteral("TZenvaraSirketGenel"); }
  using TZenvaraSirketGenelBase::GetDatabaseAlias;
  using TZenvaraSirketGenelBase::SetComponent;

  // Core component, host program code, the right names of the database operations and of
  // the record editor, version control on or off, translator, setup file name, the
  // program's own right, program name, branch choice on or off, the host's folder name.
  virtual void SetComponent(TDkGenelCmp *AAsGenel, const QString &AProgramKodu, const QString &AYetkiAdi_VT_Islem,
                            bool ARequiredVersionCont, TFileSearch *AFileSearch, const QString &AYetkiAdi_KaydDegs,
                            const QString &ASetupFileName, const QString &AKPYetkiAdi, const QString &AProgramAdi,
                            bool ASubeSecimiYap, const QString &AExeDirName);
  // Shows the login form of the product generation modally; true when the user signed in
  // (OnLoginComplete has then run). AMode 1: the first login after the program started
  // (the command-line sign-in and the automatic login); 0: a later one.
  virtual bool ExecutePasswordForm(int AMode);
  // Shows the company, working-year and branch choice; true on OK. The choice becomes the
  // active one.
  virtual bool ExecuteSirketSecForm();
  // ADigerSirketSec: the active choice stays and the register is left on the chosen
  // records. ATitle: the form's title when not empty.
  bool ExecuteSirketSecForm(bool ADigerSirketSec, const QString &ATitle);
  // The company search; the chosen company's record code, 0 when cancelled.
  qint64 ExecuteSirketAraForm();
  // The database name (or path) of the module letter AModule for the active company and
  // working year, made by the alias pattern.
  virtual bool GetDatabaseAlias(const QString &AAliasPattern, const QString &AModule, QString &ADatabaseName);
  // Whether the signed-in user holds the right (administrators hold every right).
  virtual bool YetkiVar(const QString &AYetkiAdi) const;

  // The company register's connection.
  virtual TDkAdConnection *Sirket_DB() const;
  // Short name and code of the active company, the active branch code ("" when none),
  // the active working year.
  virtual QString SirketKisaAdi() const;
  virtual QString SirketKodu() const;
  virtual QString AktifSubeKodu() const { return TZenvaraSirketGenelBase::AktifSubeKodu; }
  virtual void SetAktifSubeKodu(const QString &AValue) { TZenvaraSirketGenelBase::AktifSubeKodu = AValue; }
  virtual QString AktifCalismaYili() const { return TZenvaraSirketGenelBase::AktifCalismaYili; }

  // Positions the register on the active company, branch and working year.
  void AktifSirketiSec();
  // The current company's report designs folder, else the core's default one.
  QString DefDizaynDizini() const;
  // The last-working-year check of the current year (may stop silently).
  void SonCalismaYiliKontrol();
  void PersonelYetkiYukle();
  bool LocateCurrentAccountant();

  // The login form while one is shown (IDkSirketGiris).
  QObject *K_PasswordF() const override;

  TD_ZSGSirket *D_Sirket = nullptr;
  TFileSearch *FileSearch = nullptr;
  QString ProgramAdi;
  // Set while the selection or search form shows.
  QPointer<TForm> K_SirketSecF;
  QPointer<TForm> A_SirketAraF;
  // The record code chosen in the search form.
  qint64 Aktar = 0;
  // The language file changed during the last login.
  bool ChangedLangFile = false;

  // After a successful company login (called by the login form before it closes; an
  // exception of the handler keeps the form open).
  std::function<void()> OnLoginComplete;

private:
  friend class TK_ZSGPasswordBaseF;
  QPointer<TK_ZSGPasswordBaseF> FK_PasswordF;
};
